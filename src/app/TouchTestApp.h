// The application object: brings up the screens, picks one from the command
// line and runs the test window on it.
#pragma once

#include "platform/App.h"

class CTouchTestApp : public CWinApp {
public:
    CTouchTestApp();
    BOOL InitInstance() override;
};
