// The framework's application object and the program's entry.
#pragma once

#include <string>

#include "platform/Icon.h"
#include "platform/ResourceTable.h"
#include "platform/Types.h"

class CWnd;

class CWinApp {
public:
    // `resources` are the program's own, which LoadIcon and LoadMenu read.
    explicit CWinApp(const char* appName = nullptr, const platform::Resources& resources = {});
    virtual ~CWinApp();

    // Runs the program: the framework's start, then InitInstance. FALSE from
    // InitInstance ends the program.
    virtual BOOL InitInstance() = 0;
    HICON LoadIcon(UINT resourceId) const;
    const platform::Resources& GetResources() const { return m_resources; }
    // Tells the user that the window system could not be brought up, before the
    // program ends with status 1; `reason` is the window system's own account.
    virtual void ReportNoWindowSystem(const std::string& reason);

    const char* m_lpCmdLine = "";  // the arguments after the program's name, joined by spaces
    CWnd* m_pMainWnd = nullptr;

private:
    platform::Resources m_resources;
};

CWinApp* AfxGetApp();
void AfxEnableControlContainer();
void Enable3dControls();

namespace platform {

// The resources of the running program; empty ones before it has an application object.
const Resources& ProgramResources();

// The framework's start: brings up the window system (ReportNoWindowSystem and
// exit status 1 when there is no display), runs the one application object's
// InitInstance and returns the process's exit status.
int RunApplication(int argc, char** argv);

}  // namespace platform
