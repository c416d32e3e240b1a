// The application object: brings up the screens, picks one from the command
// line and runs the test window on it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "app/CalibrateCommand.h"
#include "app/ScreenSelection.h"
#include "check/Verdict.h"
#include "measure/Limits.h"
#include "measure/PhysicalSize.h"
#include "platform/App.h"
#include "platform/Screens.h"
#include "report/Report.h"

class CTouchTestDlg;

class CTouchTestApp : public CWinApp {
public:
    CTouchTestApp();
    BOOL InitInstance() override;
    void ReportNoWindowSystem(const std::string& reason) override;
    // Writes the report, the JUnit file and the summary from what the window
    // measured, marked "display lost"; exit status 4, the check's too.
    int OnDisplayLost() override;

    // The language index the test window reads and, when not empty, the
    // language to show instead of the index's selection; set before the run.
    void SetLanguage(const CString& index, const CString& language);
    // What the test window measures against, and where its report goes when
    // the window ends (nothing: no report); set before the run.
    void SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize,
                      std::optional<std::string> reportPath);
    // Runs the guided check, its JUnit file written to `junitPath` when given; set before the run.
    void SetCheck(const check::CheckConfig& config, std::optional<std::string> junitPath);
    // How long the check's verdict screen shows before it closes by itself (0:
    // until a tap, Enter or Escape); the results are written before it shows.
    void SetVerdictSeconds(double seconds);
    // How long a touch contact may go unheard of before it counts as stuck; set before the run.
    void SetStuckSeconds(double seconds) { m_stuckSeconds = seconds; }
    // The id (--id) the report and the JUnit file name; set before the run.
    void SetId(std::optional<std::string> id) { m_id = std::move(id); }
    // Runs the calibration (--calibrate) for `device` (an id or a name; empty:
    // the only touch screen), writing the X matrix when `apply`; set before the run.
    struct CalibrationRequest {
        std::string device;
        app::Keeping keeping;
        double timeoutSeconds = 0;
        bool allowMouse = false;
        double verdictSeconds = 10;
    };
    void SetCalibration(CalibrationRequest request) { m_calibrate = std::move(request); }
    // The exit status of the calibration the run made.
    int CalibrationStatus() const { return m_calibrationStatus; }
    // The exit status of the check the run made (check::ExitStatus).
    int CheckStatus() const { return m_checkStatus; }
    // The report was asked for and could not be written (the user was told).
    bool ReportFailed() const { return m_reportFailed; }

private:
    std::optional<app::ScreenChoice> ChooseScreen();
    // The test window on `screen`, and the results once it ends.
    void RunWindow(int screen);
    bool WriteReport(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen);
    report::EndState WindowEnd() const;
    // The results of the window's session: the report, then the check's JUnit
    // file and summary; once, at the verdict or at the end.
    void WriteResults(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen);
    static report::TouchInfo TouchReport(std::size_t chosen);
    static std::optional<platform::ScreenInfo> ScreenAt(int index);
    void EndCheck(const CTouchTestDlg& dlg, bool reportWritten);
    // The calibration (TouchTestAppCalibrate.cpp): its device and form, found
    // before the window opens (false: said why, and no window); what the window
    // runs; and its results once its verdict is known.
    bool FindCalibrationTarget();
    void SetUpCalibration(CTouchTestDlg& dlg);
    void EndCalibration(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen);
    std::optional<report::ReportAdditions> CalibrationReport(const CTouchTestDlg& dlg,
                                                             report::EndState windowEnd) const;
    // Who made the results, where, and when: from the window's start to now.
    report::Origin MakeOrigin() const;

    CString m_strLangIndex;
    CString m_strLanguage;
    measure::Limits m_limits;
    std::optional<measure::Millimetres> m_panelSize;
    std::optional<std::string> m_reportPath;
    bool m_reportFailed = false;
    report::TouchInfo m_touch;  // the touch devices as found at start, for the report
    // The window while it runs, its screen's number and that screen as it was
    // at the start: what a lost display leaves to write the results from.
    const CTouchTestDlg* m_dlg = nullptr;
    int m_screen = 0;
    std::optional<platform::ScreenInfo> m_screenAtStart;
    bool m_displayLost = false;
    std::optional<check::CheckConfig> m_check;
    std::optional<std::string> m_junitPath;
    std::optional<std::string> m_id;
    std::chrono::system_clock::time_point m_started;
    // What the report and the JUnit file say of the session, made once when it ends.
    report::Origin m_origin;
    std::string m_screenName;
    int m_checkStatus = check::kExitCouldNotRun;
    double m_verdictSeconds = 0;
    double m_stuckSeconds = 30;
    bool m_bResultsWritten = false;
    std::optional<CalibrationRequest> m_calibrate;
    std::optional<app::CalibrationTarget> m_calibrationTarget;
    calibrate::Outcome m_calibrationOutcome;
    int m_calibrationStatus = check::kExitCouldNotRun;
};
