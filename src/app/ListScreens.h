#pragma once

namespace app {

// Prints each screen as the command line counts it: its number, its area as
// WxH+X+Y in desktop pixels and its monitor's name. Returns the exit status.
int ListScreens();

}  // namespace app
