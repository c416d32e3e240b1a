#include "app/TouchTestApp.h"

#include <cstdio>

#include "app/Messages.h"
#include "app/ScreenSelection.h"
#include "platform/Screens.h"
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
