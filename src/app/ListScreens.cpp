/*
 * Prints each entry of platform::ListScreens as one numbered line on stdout; when the window
 * system does not start, one message goes to stderr and the status is 1.
 */
#include "app/ListScreens.h"

#include <cstdio>
#include <string>

#include "app/Messages.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"

namespace app {

int ListScreens()
{
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::fputs(NoDisplayMessage(CurrentDisplayEnvironment(), true).c_str(), stderr);
        return 1;
    }
    InitialTouchApi(0, -1);
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const RECT& a = screens[i].area;
        // Widening before the subtraction keeps an extreme area from overflowing.
        std::printf("%zu: %lldx%lld%+d%+d %s\n", i + 1, static_cast<long long>(a.right) - a.left,
                    static_cast<long long>(a.bottom) - a.top, a.left, a.top, screens[i].name.c_str());
    }
    platform::QuitWindowSystem();
    return 0;
}

}  // namespace app
