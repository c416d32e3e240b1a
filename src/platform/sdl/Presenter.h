// Showing a framebuffer of our own in a window, where SDL's window surface
// would cost more or does not exist.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/Types.h"

namespace platform::sdl {

class Presenter {
public:
    virtual ~Presenter() = default;

    // The framebuffer the canvas draws into, 0x00RRGGBB, `width` x `height`
    // pixels; made anew when the size differs. Null when none can be made.
    virtual SDL_Surface* Frame(int width, int height) = 0;
    // Shows the changed rectangles (clipped, right and bottom excluded); false
    // when they are still to show: put off while more input is coming, or
    // not taken by the window system.
    virtual bool Present(const std::vector<RECT>& dirty) = 0;
    // The next present goes out whatever input is coming.
    virtual void PresentNextAtOnce() {}
};

}  // namespace platform::sdl
