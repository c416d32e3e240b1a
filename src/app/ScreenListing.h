#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Screens.h"
#include "platform/TouchDevices.h"

namespace app {

// Prints each screen as the command line counts it: its number, its area as
// WxH+X+Y in desktop pixels and its monitor's name; then the touch devices.
// Returns the exit status.
int PrintScreens();

// The touch devices' lines: each one's id, name, kind and the screen it drives
// (or who maps it, where the X server does not); one line when there is none.
std::string TouchDeviceLines(const platform::TouchDeviceList& list, const std::vector<platform::ScreenInfo>& screens);


// The line for a screen number (`asked`, as written) that names none of
// `screens`, when the program cannot go on without it: "touchtest: no screen
// -3 for the check; the only screen is 1 (HDMI-1, 1920x1080 at 0,0)", each
// screen with its number, name, size and place on the desktop.
std::string NoSuchScreenLine(std::string_view asked, std::string_view purpose,
                             const std::vector<platform::ScreenInfo>& screens);

}  // namespace app
