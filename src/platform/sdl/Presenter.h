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
    SDL_Surface* Frame(int width, int height)
    {
        if (m_frame && (m_frame->w != width || m_frame->h != height)) {
            FreeFrame();
        }
        if (!m_frame && !MakeFrame(width, height)) {
            FreeFrame();
            return nullptr;
        }
        return m_frame;
    }
    // Shows the changed rectangles (clipped, right and bottom excluded); false
    // when they are still to show: put off while more input is coming, or
    // not taken by the window system.
    virtual bool Present(const std::vector<RECT>& dirty) = 0;
    // The next present goes out whatever input is coming.
    virtual void PresentNextAtOnce() {}

protected:
    // Makes m_frame and the memory the window system shows it from; false
    // when that cannot be, and then FreeFrame() takes what was made.
    virtual bool MakeFrame(int width, int height) = 0;
    // Frees m_frame and its memory, as much of them as there is.
    virtual void FreeFrame() = 0;

    SDL_Surface* m_frame = nullptr;
};

}  // namespace platform::sdl
