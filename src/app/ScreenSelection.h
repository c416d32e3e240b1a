// Which screen the command line asks for.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct ScreenChoice {
    int index = 0;       // zero-based screen to use
    bool usable = true;  // false: the command line asked for a screen that is not there
    std::string asked;   // for the message then: the dash and what follows it
};

// The first "-" in the arguments decides: a number from 1 to `screenCount` right
// after it selects that screen. No dash selects the first screen; anything else
// is unusable and also gives the first screen.
ScreenChoice SelectScreen(std::string_view arguments, int screenCount);

}  // namespace app
