// The test window: construction, initialisation, placement on its screen and
// message routing.
#include "window/TouchTestDlg.h"

#include "pattern/WrappingArithmetic.h"
#include "platform/App.h"
#include "platform/ExecutablePath.h"
#include "platform/Input.h"
#include "platform/Screens.h"
#include "settings/LanguageSelection.h"
#include "window/ResourceIds.h"

// Without an application object the icon stays null.
CTouchTestDlg::CTouchTestDlg(CWnd* parent)
    : CDialog(IDD_TESTWINDOW, parent), m_hAppIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_APPICON) : nullptr)
{
}

CTouchTestDlg::~CTouchTestDlg()
{
    m_fontCaption.DeleteObject();
}

// Only stores the index; the window moves at the next PlaceOnScreen, on initialisation or a
// display change.
void CTouchTestDlg::SetScreen(int screen)
{
    m_nScreen = screen;
}

// Has to come before OnInitDialog, which resolves the language file from both values.
void CTouchTestDlg::SetLanguage(const CString& index, const CString& language)
{
    m_strLangIndex = index;
    m_strLanguage = language;
}

void CTouchTestDlg::DoDataExchange(void*) {}

BOOL CTouchTestDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hAppIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hAppIcon));

    m_fontCaption.DeleteObject();
    m_fontCaption.CreatePointFont(100, "DEFAULT", nullptr);

    m_strLangFile = settings::ResolveLanguageFile(m_strLangIndex.c_str(),
                                                  settings::DirectoryOf(platform::ExecutablePath()), m_strLanguage);

    m_bDrawn = 0;
    m_bTracking = 0;
    m_nTolerance = kToleranceOne;
    m_nMode = MODE_LINE;
    // Tolerance is set before this because MeasuringScreen reads it. The area may not be known
    // yet: PlaceOnScreen, below, gives the session and the health their final screen.
    m_session = measure::Session(MeasuringScreen(), m_measuring.GetLimits());
    m_health = NewHealth();
    PrepareReadout();
    PlaceOnScreen(&wndTopMost);
    SetStuckAfter(m_stuckSeconds * 1000);
    // The check and the calibration start last, once the window is placed and the session has its
    // screen.
    StartCheck();
    StartCalibration();
    return TRUE;
}

// Covers exactly the area of screen m_nScreen, as the screen layer reports it now.
void CTouchTestDlg::PlaceOnScreen(const CWnd* insertAfter)
{
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    const auto index = static_cast<std::size_t>(m_nScreen);
    // An index past the list gives an empty area instead of a read out of bounds; so does a
    // negative one, which the cast turns into a very large number.
    const RECT area = index < screens.size() ? screens[index].area : RECT{};
    // Cleared first, so that the size of an earlier screen does not linger when the index no
    // longer matches one.
    m_measuring.SetScreenSize(std::nullopt);
    if (index < screens.size()) {
        m_measuring.SetScreenSize(measure::Millimetres{screens[index].widthMm, screens[index].heightMm});
    }
    m_nAreaWidth = pattern::Sub32(area.right, area.left);
    m_nAreaHeight = pattern::Sub32(area.bottom, area.top);
    // MeasuringScreen reads the area and the screen size, so both must be up to date before these
    // two calls.
    m_session.SetScreen(MeasuringScreen());
    m_health.SetScreen(MeasuringScreen());
    SetWindowPos(insertAfter, area.left, area.top, m_nAreaWidth, m_nAreaHeight, SWP_SHOWWINDOW);
}

LRESULT CTouchTestDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DISPLAYCHANGE) {
        // The screens were rearranged: cover the same screen index again. Flags,
        // tolerance and mode stay; what was drawn stays wherever it is not repainted.
        GetScreens();
        PlaceOnScreen(&wndTop);
    } else if (message == WM_COMMAND) {
        // The command's number is in the low 16 bits. The message still goes on to CDialog
        // afterwards, as a display change does.
        OnCommand(static_cast<UINT>(wParam & 0xFFFF));
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CTouchTestDlg::SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize)
{
    // The feed must have the new panel size before MeasuringScreen is called for the new session.
    // Replacing the session drops the strokes measured so far.
    m_measuring.SetMeasuring(limits, panelSize);
    m_session = measure::Session(MeasuringScreen(), limits);
    m_health = NewHealth();
}

// Blips are counted in free use; a guided check and a calibration ask for taps of their own.
health::Tracker CTouchTestDlg::NewHealth() const
{
    // OnInitDialog calls this before it starts a check or a calibration, so the test is on their
    // configurations and not on m_check or m_calibration.
    return health::Tracker(MeasuringScreen(), !m_checkConfig && !m_calibrationConfig);
}

measure::Screen CTouchTestDlg::MeasuringScreen() const
{
    return m_measuring.ScreenOf(m_nAreaWidth, m_nAreaHeight, m_nTolerance);
}

// Every message passes the results overlay's filter, then the feeds (the
// session measures it, then the check, while one runs, may take it), then the
// message map.
bool CTouchTestDlg::OnWndMsg(const MSG& msg, LRESULT* result)
{
    // A message taken here or by the coverage below is neither measured nor routed to a handler.
    if (m_overlayTouch.Takes(msg)) {
        *result = 0;
        return true;
    }
    if (m_bCoverage && CoverageTakes(msg)) {
        *result = 0;
        return true;
    }
    // Measured first, labelled last: a label goes over the stroke's end mark.
    const std::size_t strokes = m_session.Strokes().size();
    // Read once, so that the session, the check and the calibration all work with the same time
    // for this message.
    const double now = platform::MillisecondsSinceStart();
    // A refused message is kept from the session only: it still reaches the check's and the
    // calibration's own Feed and, unless taken there, the message map.
    if ((!m_check || !m_check->Refuses(msg)) && (!m_calibration || !m_calibration->Refuses(msg))) {
        m_measuring.Feed(msg, now);
    }
    if (m_check) {
        TintWipe(msg);
    }
    // Comes after the measuring, so the session passed in already includes this message.
    if (m_check && FollowCheck(m_check->Feed(msg, m_session, now))) {
        *result = 0;
        return true;
    }
    if (m_calibration && FollowCalibration(m_calibration->Feed(msg, m_session, now))) {
        *result = 0;
        return true;
    }
    KeepLooks(msg, strokes);
    const bool routed = Route(msg, result);
    // The count taken before the feed shows whether this message finished a stroke. Handlers run
    // in between and may have destroyed the window, so that is tested before drawing.
    if (m_bLabels && m_session.Strokes().size() > strokes && !IsDestroyed()) {
        LabelStroke(m_session.Strokes().back());
        // Relies on the last entry of m_looks belonging to the stroke just labelled.
        m_looks.back().labelled = true;
    }
    return routed;
}

// The message map.
bool CTouchTestDlg::Route(const MSG& msg, LRESULT* result)
{
    switch (msg.message) {
    case WM_PAINT: OnPaint(); break;
    // Returns early because its result is the icon's handle, which the zero set after the switch
    // would overwrite.
    case WM_QUERYDRAGICON: *result = reinterpret_cast<LRESULT>(OnQueryDragIcon()); return true;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(msg.wParam), msg.pt); break;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(msg.wParam), msg.pt); break;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(msg.wParam), msg.pt); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(msg.wParam), msg.pt); break;
    case WM_CANCELMODE: OnCancelMode(); break;
    case WM_CONTEXTMENU: OnContextMenu(this, msg.pt); break;
    case WM_CONTACTDOWN: OnContactDown(msg.contact); break;
    case WM_CONTACTUPDATE: OnContactUpdate(msg.contact); break;
    case WM_CONTACTUP: OnContactUp(msg.contact); break;
    case WM_CONTACTCANCEL: OnContactCancel(msg.contact); break;
    case WM_CONTACTSTUCK: OnContactStuck(msg.contact); break;
    case WM_KEYDOWN:
        // The low word of lParam is the repeat count and the high word holds the key flags.
        OnKeyDown(static_cast<UINT>(msg.wParam), static_cast<UINT>(msg.lParam & 0xFFFF),
                  static_cast<UINT>(msg.lParam >> 16));
        break;
    // The base class sets the result for whatever is not handled here.
    default: return CDialog::OnWndMsg(msg, result);
    }
    *result = 0;
    return true;
}

HICON CTouchTestDlg::OnQueryDragIcon()
{
    return m_hAppIcon;
}
