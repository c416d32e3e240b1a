// The one-line messages the program prints on stderr.
#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` as it can be shown on a terminal: control characters (C0, DEL, C1) and
// bytes that are not UTF-8 as \n, \t or \xNN, everything else as it stands.
std::string EscapeForMessage(std::string_view text);

// The variables that say which display the window system tries; null when unset.
struct DisplayEnvironment {
    const char* display = nullptr;         // DISPLAY
    const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
    const char* videoDriver = nullptr;     // SDL_VIDEODRIVER
};

DisplayEnvironment CurrentDisplayEnvironment();

// What a user sees when no display can be opened: one line, ending in '\n',
// naming the display that was tried (or saying that none is set) and what to
// do. `listing` for --list-screens, which cannot list screens then.
std::string NoDisplayMessage(const DisplayEnvironment& environment, bool listing);

}  // namespace app
