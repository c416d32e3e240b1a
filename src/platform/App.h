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
    // The display went away under the running window (its server or compositor
    // ended, or the window was destroyed from outside): whatever the window
    // holds is to be saved now, with no call on the window system, which is
    // gone. Returns the exit status the process ends with at once.
    virtual int OnDisplayLost();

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

// Ends the process when the display is lost: the application object's
// OnDisplayLost saves what it can, then the process exits with its status
// without taking the window system down, which would wait on or talk to a
// display that is no longer there. Called from the window system's own
// error path, which must not return; a second call while the first saves
// ends the process at once.
[[noreturn]] void EndForLostDisplay();

}  // namespace platform
