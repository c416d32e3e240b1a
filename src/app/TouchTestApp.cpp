#include "app/TouchTestApp.h"

#include <cstdio>

#include "app/ScreenSelection.h"
#include "platform/Screens.h"
#include "resources/Resources.h"
#include "window/TouchTestDlg.h"

CTouchTestApp::CTouchTestApp() : CWinApp(nullptr, resources::Table()) {}

BOOL CTouchTestApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    InitialTouchApi(0, -1);
    const int screens = GetScreens();
    const app::ScreenChoice choice = app::SelectScreen(m_lpCmdLine, screens);
    if (!choice.usable) {
        std::fprintf(stderr, "touchtest: no screen %s among the %d screen%s here; using screen 1\n",
                     choice.asked.c_str(), screens, screens == 1 ? "" : "s");
    }

    CTouchTestDlg dlg(nullptr);
    m_pMainWnd = &dlg;
    dlg.SetScreen(choice.index);
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
