// Presenting on X11 through shared memory of our own. SDL's window surface
// waits for the server to finish every present, a round trip; under XWayland,
// which hands touch events over one at a time, each of them then waited for
// one, and a burst of moves took several times longer to show than to arrive.
// Here a present is sent and not waited for, and while input keeps coming
// faster than it is shown, presents are gathered into one every few
// milliseconds: each of them costs the server time it would spend handing
// over input.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <vector>

#include "platform/sdl/Presenter.h"

namespace platform::sdl {

class X11Presenter final : public Presenter {
public:
    // Null unless `window` is an X11 window whose server shares memory with
    // this process and shows 0x00RRGGBB pixels as they lie in memory.
    static std::unique_ptr<X11Presenter> Create(SDL_Window* window);
    ~X11Presenter() override;
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    bool Present(const std::vector<RECT>& dirty) override;
    void PresentNextAtOnce() override { m_catchingUp = false; }

private:
    X11Presenter(Display* display, Window window, Visual* visual, int depth);
    // The shared-memory image and the frame over its pixels.
    bool MakeFrame(int width, int height) override;
    void FreeFrame() override;
    bool InputComing();

    Display* m_display;  // SDL's connection
    Window m_window;
    Visual* m_visual;
    int m_depth;
    GC m_gc = nullptr;
    XShmSegmentInfo m_segment{};
    XImage* m_image = nullptr;
    Uint64 m_sentAt = 0;        // when the last present went, performance counter
    bool m_catchingUp = false;  // input was waiting as the last present went
};

}  // namespace platform::sdl
