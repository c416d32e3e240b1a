#include "platform/App.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/NativeWindow.h"

namespace {

CWinApp* g_app = nullptr;
std::string g_commandLine;

}  // namespace

CWinApp::CWinApp(const char*, const platform::Resources& resources) : m_resources(resources)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this) {
        g_app = nullptr;
    }
}

void CWinApp::ReportNoWindowSystem(const std::string& reason)
{
    std::fprintf(stderr, "touchtest: %s\n", reason.c_str());
}

// Without a program of its own to save anything, the process ends as the X
// library's own handler of a lost connection ends it.
int CWinApp::OnDisplayLost()
{
    return 1;
}

HICON CWinApp::LoadIcon(UINT resourceId) const
{
    return m_resources.icon ? m_resources.icon(resourceId) : nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

// Set-up steps of the framework that have nothing to set up on this platform.
void AfxEnableControlContainer() {}
void Enable3dControls() {}

namespace platform {

const Resources& ProgramResources()
{
    static const Resources none;
    return g_app ? g_app->GetResources() : none;
}

int RunApplication(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            g_commandLine += ' ';
        }
        g_commandLine += argv[i];
    }
    if (!g_app) {
        return 1;
    }
    g_app->m_lpCmdLine = g_commandLine.c_str();
    std::string error;
    if (!InitWindowSystem(error)) {
        g_app->ReportNoWindowSystem(error);
        return 1;
    }
    g_app->InitInstance();
    QuitWindowSystem();
    return 0;
}

[[noreturn]] void EndForLostDisplay()
{
    static bool ending = false;
    if (ending) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
    ending = true;
    const int status = g_app ? g_app->OnDisplayLost() : 1;
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace platform
