#pragma once

#include <string>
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

}  // namespace app
