// The window system as a bench's window needs it: a private Xvfb's display
// in DISPLAY, the window system up and touch initialised, as the program
// starts them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "tests/e2e/XSession.h"

namespace bench {

// On the display DISPLAY names; false, said on stderr, when it cannot start.
inline bool StartWindowSystem()
{
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    InitialTouchApi(0, -1);
    return true;
}

// On the server `x`, started at the size named `size`; false, said on stderr,
// when the server or the window system did not start.
inline bool StartWindowSystem(const e2e::XServer& x, const std::string& size)
{
    if (!x.Ok()) {
        std::fprintf(stderr, "cannot start Xvfb at %s\n", size.c_str());
        return false;
    }
    setenv("DISPLAY", x.Name().c_str(), 1);
    return StartWindowSystem();
}

}  // namespace bench
