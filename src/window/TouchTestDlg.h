// The test window: a borderless dialog without controls that covers one screen,
// shows the test pattern and draws the user's strokes on it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/Check.h"
#include "calibrate/CalibrateTexts.h"
#include "check/CheckTexts.h"
#include "drawing/DC.h"
#include "health/Tracker.h"
#include "measure/Session.h"
#include "pattern/PatternGeometry.h"
#include "platform/Dialog.h"
#include "platform/Types.h"
#include "window/CalibrateFeed.h"
#include "window/CheckFeed.h"
#include "window/ClosingTouch.h"
#include "window/ContactStrokes.h"
#include "window/MeasuringFeed.h"
#include "window/ResourceIds.h"
#include "window/StrokeRules.h"
#include "window/WipeTint.h"

class CTouchTestDlg : public CDialog {
public:
    explicit CTouchTestDlg(CWnd* parent = nullptr);
    ~CTouchTestDlg() override;

    // Zero-based index of the screen to cover; set before the window runs.
    void SetScreen(int screen);
    // The language index to read and, when not empty, the language to show
    // instead of the index's selection; set before the window runs.
    void SetLanguage(const CString& index, const CString& language);
    // The quit box's caption, read afresh from the language file.
    CString GetQuitCaption();
    // The limits strokes are judged against, and the panel's size in mm when
    // the user stated it (else the screen's own); set before the window runs.
    void SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize);
    // Every stroke measured so far, on the screen the window covers.
    const measure::Session& GetSession() const { return m_session; }
    // The panel's health over the same strokes.
    const health::Tracker& GetHealth() const { return m_health; }
    // Runs the guided check instead of the free pattern; set before the window runs.
    // `id` (--id) shows under the verdict; empty for none.
    void SetCheck(const check::CheckConfig& config, std::string id = {})
    {
        m_checkConfig = config;
        m_strCheckId = std::move(id);
    }
    // Once the check's verdict is known, `onVerdict` runs before the verdict
    // screen shows, and that screen closes by itself after `seconds` (0: at a
    // tap, Enter or Escape); set before the window runs.
    void SetVerdictEnd(std::function<void()> onVerdict, double seconds);
    // How long a touch contact may go unheard of before it counts as stuck; set before the window runs.
    void SetStuckSeconds(double seconds) { m_stuckSeconds = seconds; }
    // The check, once the window runs one; null for the free pattern.
    const check::Check* GetCheck() const { return m_check ? &m_check->GetCheck() : nullptr; }
    // Runs the calibration's taps instead of the free pattern, ending after
    // `timeoutMs` (0: never) and counting the mouse only when `allowMouse`; its
    // verdict sets off what SetVerdictEnd gives. Set before the window runs.
    void SetCalibration(double timeoutMs, bool allowMouse)
    {
        m_calibrationConfig = CalibrationConfig{timeoutMs, allowMouse};
    }
    // The calibration, once the window runs one.
    const calibrate::Calibration* GetCalibration() const
    {
        return m_calibration ? &m_calibration->GetCalibration() : nullptr;
    }

protected:
    void DoDataExchange(void* dx) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    bool OnWndMsg(const MSG& msg, LRESULT* result) override;

    void OnPaint();
    HICON OnQueryDragIcon();
    void DrawPattern(CDC* pDC, int nTolerance);

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnCancelMode();

    // Every contact but the primary draws its own stroke from these; the
    // primary draws from the mouse messages it also makes.
    void OnContactDown(const CONTACT& contact);
    void OnContactUpdate(const CONTACT& contact);
    void OnContactUp(const CONTACT& contact);
    void OnContactCancel(const CONTACT& contact);
    void OnContactStuck(const CONTACT& contact);

    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnCommand(UINT id);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

private:
    friend struct TouchTestDlgProbe;  // tests read and set the window's state directly

    void PlaceOnScreen(const CWnd* insertAfter);
    void DrawReadout(CDC& dc, CPoint point);
    void DrawReadoutLine(CDC& dc, CPoint at, const window::ReadoutText& text, int length = window::kReadoutLength);
    void DrawContactCount();
    void DrawStuckRings(CDC& dc);
    void PrepareReadout();
    void Clear();
    // The screen as the session measures on it now: area, tolerance, size in mm.
    measure::Screen MeasuringScreen() const;
    health::Tracker NewHealth() const;
    // The results overlay, until any key, click or tap, which does nothing else.
    void ShowResults();
    void ToggleLabels();
    // The label at a finished stroke's end.
    void LabelStroke(const measure::StrokeRecord& stroke);
    bool Route(const MSG& msg, LRESULT* result);
    // The background, the pattern, the quit box and its caption.
    void DrawField(CDC& dc);

    // The coverage view (TouchTestDlgCoverage.cpp): G, or Coverage in the
    // menu, shows it over the pattern; G, Escape, a click or a tap hides it and
    // repaints the strokes shown before from the session's samples. A blip
    // while it shows is measured and marked on it at once.
    void ToggleCoverage();
    void HideCoverage();
    // While the view shows: whether `msg` is input it takes (true), which
    // reaches nothing else.
    bool CoverageTakes(const MSG& msg);
    bool CoverageTakesContact(const MSG& msg);
    void MeasureBlip(const MSG& lift);
    void DrawCoverageView(CDC& dc);
    // How the strokes that ended since `strokes` were drawn, kept to redraw them.
    void KeepLooks(const MSG& msg, std::size_t strokes);
    // After a full repaint: the strokes shown before the view, once it hides;
    // else the repaint wiped them, and only later strokes are shown.
    void RepaintKept();
    void RedrawStroke(const measure::StrokeRecord& stroke, std::size_t index);

    // The guided check (TouchTestDlgCheck.cpp): its start, and what the window
    // does on the check's reply to a message or a key (true: the message was taken).
    void StartCheck();
    // The check's texts from the language file, English for a key it lacks; the calibration shares some.
    void LoadCheckTexts();
    bool FollowCheck(const window::CheckFeed::Reply& reply);
    void DrawCheck(CDC& dc);
    void DrawKeptTrace(CDC& dc);
    void DrawGhosts(CDC& dc);
    // The wipe step's live tint (TouchTestDlgWipe.cpp): a cell the message newly touches, filled at once.
    void TintWipe(const MSG& msg);
    void DrawWipeFaults(CDC& dc);
    void DrawVerdict(CDC& dc);
    // The calibration (TouchTestDlgCalibrate*.cpp): its start, the window's
    // share of its reply, and what it draws: the ring round the target due and
    // the instruction, then its verdict screen.
    void StartCalibration();
    bool FollowCalibration(const window::CalibrateFeed::Reply& reply);
    void DrawCalibration(CDC& dc);
    void DrawCalibrationVerdict(CDC& dc);
    // A check or a calibration runs: the quit box, the clear zone and the keys are theirs.
    bool Guided() const { return m_check || m_calibration; }

    // The two tolerances the menu offers, per mille of the screen dimension.
    static constexpr int kToleranceOne = pattern::kToleranceOne;
    static constexpr int kToleranceHalf = pattern::kToleranceHalf;

    HICON m_hAppIcon;
    int m_nAreaWidth = 0;   // width of the screen area, pixels
    int m_nAreaHeight = 0;  // height of the screen area, pixels
    int m_bTracking = 0;    // a stroke is in progress
    int m_bDrawn = 0;       // something has been drawn since the last clearing
    int m_nScreen = 0;      // zero-based screen index
    // Half-width of the tolerance bands, per mille of the screen dimension.
    int m_nTolerance = kToleranceOne;
    // The drawing mode: MODE_LINE or MODE_POINT.
    BYTE m_nMode = MODE_LINE;
    CString m_strLangFile;  // full path of the language file
    CFont m_fontCaption;    // font of the quit caption
    CPoint m_ptLast;        // last point of the current stroke, client pixels
    CPoint m_ptDown;        // where the stroke began
    CPoint m_ptUp;          // where the stroke ended

    window::ContactStrokes m_contacts;  // the touch contacts down, their strokes and their count's line

    // The language index the language file is resolved from, and the language
    // asked for on the command line (empty: the index's selection).
    CString m_strLangIndex = "./language.ini";
    CString m_strLanguage;

    measure::Session m_session{measure::Screen{}};
    health::Tracker m_health;
    window::MeasuringFeed m_measuring{m_session, &m_health};  // feeds both; declared after them
    bool m_bLabels = false;                        // finished strokes get their label
    window::ClosingTouch m_overlayTouch;           // the touch that closed the results overlay

    std::optional<check::CheckConfig> m_checkConfig;
    std::string m_strCheckId;
    std::optional<window::CheckFeed> m_check;  // the check and what the window feeds it, once one runs
    std::function<void()> m_onVerdict;         // what the verdict's being known sets off
    double m_verdictSeconds = 0;               // how long the verdict screen shows; 0: until a tap
    double m_stuckSeconds = 30;                // how long a contact goes unheard of before it is stuck
    check::CheckTexts m_checkTexts;
    calibrate::CalibrateTexts m_calibrateTexts;
    struct CalibrationConfig {
        double timeoutMs = 0;
        bool allowMouse = false;
    };
    std::optional<CalibrationConfig> m_calibrationConfig;
    std::optional<window::CalibrateFeed> m_calibration;  // the calibration and its feed, once one runs

    // How a finished stroke was drawn, by its place in the session's Strokes().
    struct StrokeLook {
        BYTE mode = MODE_LINE;
        COLORREF colour = 0;
        bool endMark = true;    // it lifted; a stroke taken for the menu ends without one
        bool labelled = false;  // its label was drawn
    };
    std::vector<StrokeLook> m_looks;
    std::size_t m_nFirstShown = 0;      // the first stroke in Strokes() still on the screen
    std::optional<CPoint> m_readoutAt;  // the readout's point, while it shows
    bool m_bCoverage = false;           // the coverage view shows
    std::optional<MSG> m_coverageLanding;  // a contact landed on the view: a blip or a tap, as it lifts
    bool m_bRestoring = false;          // the next repaint puts back the strokes the view covered
    window::WipeTint m_wipeTint;  // the cells the wipe step's strokes touched
};
