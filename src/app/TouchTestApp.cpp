#include "app/TouchTestApp.h"

#include <cstdio>

#include "app/Messages.h"
#include "app/ScreenSelection.h"
#include "app/TouchMapping.h"
#include "platform/Screens.h"
#include "platform/TouchDevices.h"
#include "resources/Resources.h"
#include "settings/LanguageSelection.h"
#include "window/TouchTestDlg.h"

CTouchTestApp::CTouchTestApp() : CWinApp(nullptr, resources::Table()), m_strLangIndex(settings::kLanguageIndex) {}

void CTouchTestApp::SetLanguage(const CString& index, const CString& language)
{
    m_strLangIndex = index;
    m_strLanguage = language;
}

BOOL CTouchTestApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    InitialTouchApi(0, -1);
    const int screens = GetScreens();
    const app::ScreenChoice choice = app::SelectScreen(m_lpCmdLine, screens);
    if (!choice.usable) {
        std::fprintf(stderr, "touchtest: no screen %s among the %d screen%s here; using screen 1\n",
                     app::EscapeForMessage(choice.asked).c_str(), screens, screens == 1 ? "" : "s");
    }
    // A panel that drives another screen, or all of them, would make every stroke
    // land somewhere else: said once, before the pattern hides the terminal.
    std::fputs(app::TouchMappingWarning(platform::ListTouchDevices(), static_cast<std::size_t>(choice.index),
                                        platform::ListScreens())
                   .c_str(),
               stderr);

    CTouchTestDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.SetScreen(choice.index);
    dlg.SetLanguage(m_strLangIndex, m_strLanguage);
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

// The window system's own reason names its internals; the user is told which
// display was tried and what to do instead.
void CTouchTestApp::ReportNoWindowSystem(const std::string&)
{
    std::fputs(app::NoDisplayMessage(app::CurrentDisplayEnvironment(), false).c_str(), stderr);
}
