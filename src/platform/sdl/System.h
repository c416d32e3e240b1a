// Which of SDL's video drivers the program runs on, asked once SDL is up.
#pragma once

namespace platform::sdl {

// SDL runs on an X server (XWayland's too).
bool OnX11();
// SDL runs natively on a Wayland compositor.
bool OnWayland();

}  // namespace platform::sdl
