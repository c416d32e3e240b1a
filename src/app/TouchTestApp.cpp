#include "app/TouchTestApp.h"

#include <cstdio>

#include "app/Messages.h"
#include "app/ScreenListing.h"
#include "app/ScreenSelection.h"
#include "app/TouchMapping.h"
#include "check/HealthVerdict.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/TouchDevices.h"
#include "report/Report.h"
#include "report/ReportFile.h"
#include "resources/ProgramResources.h"
#include "resources/Version.h"
#include "settings/LanguageSelection.h"
#include "window/TouchTestDlg.h"

CTouchTestApp::CTouchTestApp() : CWinApp(nullptr, resources::Table()), m_strLangIndex(settings::kLanguageIndex) {}

void CTouchTestApp::SetLanguage(const CString& index, const CString& language)
{
    m_strLangIndex = index;
    m_strLanguage = language;
}

void CTouchTestApp::SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize,
                                 std::optional<std::string> reportPath)
{
    m_limits = limits;
    m_panelSize = panelSize;
    m_reportPath = std::move(reportPath);
}

BOOL CTouchTestApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    InitialTouchApi(0, -1);
    const std::optional<app::ScreenChoice> choice = ChooseScreen();
    if (!choice) {
        return FALSE;
    }
    RunWindow(choice->index);
    return FALSE;
}

// The screen the command line names. The free pattern falls back to the first
// one; a check never judges another panel than the one asked for, so it does
// not run (its status stays "could not run").
std::optional<app::ScreenChoice> CTouchTestApp::ChooseScreen()
{
    const int screens = GetScreens();
    const app::ScreenChoice choice = app::SelectScreen(m_lpCmdLine, screens);
    if (!choice.usable && (m_check || m_calibrate)) {
        const char* purpose = m_check ? "for the check" : "to calibrate";
        std::fputs(app::NoSuchScreenLine(choice.asked, purpose, platform::ListScreens()).c_str(), stderr);
        return std::nullopt;
    }
    if (!choice.usable) {
        std::fprintf(stderr, "touchtest: no screen %s among the %d screen%s here; using screen 1\n",
                     app::EscapeForMessage(choice.asked).c_str(), screens, screens == 1 ? "" : "s");
    }
    return choice;
}

void CTouchTestApp::RunWindow(int screen)
{
    // A panel that drives another screen, or all of them, would make every stroke
    // land somewhere else: said once, before the pattern hides the terminal, and
    // kept for the report with the devices and where each is mapped.
    m_touch = TouchReport(static_cast<std::size_t>(screen));
    if (!m_touch.warning.empty()) {
        std::fprintf(stderr, "%s\n", m_touch.warning.c_str());
    }

    if (m_calibrate && !FindCalibrationTarget()) {
        return;
    }
    CTouchTestDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.SetScreen(screen);
    dlg.SetLanguage(m_strLangIndex, m_strLanguage);
    dlg.SetMeasuring(m_limits, m_panelSize);
    dlg.SetStuckSeconds(m_stuckSeconds);
    if (m_check) {
        dlg.SetCheck(*m_check, m_id.value_or(""));
        // A station's script goes on once the verdict is known, whether or not
        // anyone closes the verdict screen.
        dlg.SetVerdictEnd([this, &dlg] { WriteResults(dlg, ScreenAt(m_screen)); }, m_verdictSeconds);
    }
    SetUpCalibration(dlg);
    m_dlg = &dlg;
    m_screen = screen;
    m_screenAtStart = ScreenAt(screen);
    m_started = std::chrono::system_clock::now();
    // However the window ends (the quit box, Escape, closed, a signal), the
    // report follows, unless the verdict wrote it; a lost display writes it from
    // OnDisplayLost instead.
    dlg.DoModal();
    m_pMainWnd = nullptr;
    m_dlg = nullptr;
    WriteResults(dlg, ScreenAt(screen));
}

// The display is gone: the screen is the one found at the start, since asking
// the window system now would fail or wait for ever.
int CTouchTestApp::OnDisplayLost()
{
    if (m_bResultsWritten && m_check) {
        // The verdict was known and written: the display going now changes nothing of it.
        return m_checkStatus;
    }
    if (m_bResultsWritten && m_calibrate) {
        return m_calibrationStatus;
    }
    m_displayLost = true;
    if (m_dlg) {
        std::fputs("touchtest: the display was lost; the results so far are written\n", stderr);
        WriteResults(*m_dlg, m_screenAtStart);
    }
    return check::kExitCouldNotRun;
}

report::Origin CTouchTestApp::MakeOrigin() const
{
    report::Origin origin;
    origin.id = m_id;
    origin.started = report::IsoTime(platform::LocalTimeOf(m_started));
    origin.ended = report::IsoTime(platform::LocalTimeOf(std::chrono::system_clock::now()));
    origin.host = platform::HostName();
    origin.programVersion = TOUCHTEST_VERSION;
    return origin;
}

void CTouchTestApp::WriteResults(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen)
{
    if (m_bResultsWritten) {
        return;
    }
    m_bResultsWritten = true;
    m_origin = MakeOrigin();
    m_screenName = screen ? screen->name : std::string();
    if (m_calibrate) {
        EndCalibration(dlg, screen);
    }
    const bool written = WriteReport(dlg, screen);
    if (m_calibrate && !written) {
        m_calibrationStatus = check::kExitCouldNotRun;
    }
    if (m_check) {
        EndCheck(dlg, written);
    }
}

report::TouchInfo CTouchTestApp::TouchReport(std::size_t chosen)
{
    const platform::TouchDeviceList list = platform::ListTouchDevices();
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    report::TouchInfo touch;
    touch.mappedBy = list.mapper == platform::TouchMapper::kXServer      ? "x server"
                     : list.mapper == platform::TouchMapper::kCompositor ? "compositor"
                     : list.mapper == platform::TouchMapper::kSystem     ? "system"
                                                                         : "unknown";
    for (const platform::TouchDevice& device : list.devices) {
        std::string mapping = "mapped by the window system";
        if (list.mapper == platform::TouchMapper::kXServer) {
            mapping = app::DescribeMapping(app::MapTouchDevice(device.matrix, list.desktop, screens), screens);
        } else if (list.mapper == platform::TouchMapper::kCompositor) {
            mapping = "mapped to a screen by the Wayland compositor";
        }
        touch.devices.push_back({device.id, device.name, device.direct, mapping});
    }
    touch.warning = app::TouchMappingWarning(list, chosen, screens);
    if (!touch.warning.empty() && touch.warning.back() == '\n') {
        touch.warning.pop_back();
    }
    return touch;
}

// The screen `index` as the window system describes it now; nothing when it is gone.
std::optional<platform::ScreenInfo> CTouchTestApp::ScreenAt(int index)
{
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    if (static_cast<std::size_t>(index) < screens.size()) {
        return screens[static_cast<std::size_t>(index)];
    }
    return std::nullopt;
}

// How the window ended, as far as a check cannot tell: under a lost display,
// at a signal's asking (SIGTERM, SIGINT, SIGHUP), or else by the user.
report::EndState CTouchTestApp::WindowEnd() const
{
    if (m_displayLost) {
        return report::EndState::kDisplayLost;
    }
    return platform::EndingSignal() != 0 ? report::EndState::kInterrupted : report::EndState::kComplete;
}

// The screen as it is when the window ends, which is where the strokes were measured last.
bool CTouchTestApp::WriteReport(const CTouchTestDlg& dlg, const std::optional<platform::ScreenInfo>& screen)
{
    if (!m_reportPath) {
        return true;
    }
    report::NumberedScreen info;
    info.index = m_screen + 1;
    info.screen = screen.value_or(platform::ScreenInfo{});
    std::string problem;
    const report::EndState windowEnd = WindowEnd();
    std::optional<report::ReportAdditions> additions;
    if (const check::Check* chk = dlg.GetCheck()) {
        additions = check::CheckAdditions(*chk, dlg.GetSession(), windowEnd);
    }
    if (!additions) {
        additions = CalibrationReport(dlg, windowEnd);
    }
    const report::SessionEnd end{windowEnd, platform::InputEventsLost()};
    const std::string text =
        report::ReportJson(dlg.GetSession(), info, m_touch, additions ? &*additions : nullptr, end, &m_origin,
                           &dlg.GetHealth());
    if (!report::WriteReport(*m_reportPath, text, &problem)) {
        std::fprintf(stderr, "touchtest: the report could not be written to '%s': %s\n",
                     app::EscapeForMessage(*m_reportPath).c_str(), problem.c_str());
        m_reportFailed = true;
        return false;
    }
    return true;
}

void CTouchTestApp::SetCheck(const check::CheckConfig& config, std::optional<std::string> junitPath)
{
    m_check = config;
    m_junitPath = std::move(junitPath);
}

void CTouchTestApp::SetVerdictSeconds(double seconds)
{
    m_verdictSeconds = seconds;
}

// The JUnit file and the summary, and the exit status they come to.
void CTouchTestApp::EndCheck(const CTouchTestDlg& dlg, bool reportWritten)
{
    const check::Check* chk = dlg.GetCheck();
    if (!chk) {
        m_checkStatus = check::kExitCouldNotRun;
        return;
    }
    bool written = reportWritten;
    const check::JunitAbout about{m_origin, check::ScreenProperty(m_screen + 1, m_screenName), check::InputName(*chk)};
    if (m_junitPath && !check::WriteJunit(*m_junitPath, check::JunitXml(*chk, dlg.GetSession(), WindowEnd(), about),
                                          app::EscapeForMessage(*m_junitPath))) {
        written = false;
    }
    const bool reportOnStdout = (m_reportPath && *m_reportPath == "-") || (m_junitPath && *m_junitPath == "-");
    // Out at once, not when the program ends: the verdict screen may show a while yet.
    std::FILE* out = reportOnStdout ? stderr : stdout;
    const health::Counts health = health::CountsOf(dlg.GetHealth());
    std::fputs((check::Summary(*chk, dlg.GetSession(), WindowEnd()) + health::SummaryLine(health, dlg.GetSession().GetLimits())).c_str(), out);
    std::fflush(out);
    m_checkStatus = m_displayLost ? check::kExitCouldNotRun : check::CheckExitStatus(chk->GetState(), written);
    m_checkStatus = check::WithHealth(m_checkStatus, health, dlg.GetSession().GetLimits());
}

// The window system's own reason names its internals; the user is told which
// display was tried and what to do instead.
void CTouchTestApp::ReportNoWindowSystem(const std::string&)
{
    std::fputs(app::NoDisplayMessage(app::CurrentDisplayEnvironment(), false).c_str(), stderr);
}
