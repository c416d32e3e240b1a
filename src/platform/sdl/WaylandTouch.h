// Cancelled touches on native Wayland. SDL 2.26 ignores wl_touch.cancel, so a
// contact the compositor takes back (a gesture it claims, a surface it hides)
// would stay down for good. The program binds each seat's touch a second time
// on SDL's own connection, listens to that touch's cancel alone, and turns it
// into one SDL event of its own, which the event translation ends every
// contact on.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

struct wl_seat;
struct wl_touch;

namespace platform::sdl {

class WaylandTouchCancels {
public:
    // Watches the seats of the Wayland connection `window` is on; null
    // elsewhere, or when the connection offers no seat.
    static std::unique_ptr<WaylandTouchCancels> Watch(SDL_Window* window);
    ~WaylandTouchCancels();
    WaylandTouchCancels(const WaylandTouchCancels&) = delete;
    WaylandTouchCancels& operator=(const WaylandTouchCancels&) = delete;

    // The seat's touch came or went.
    void Capabilities(wl_seat* seat, bool touch);
    void AddSeat(wl_seat* seat) { m_seats.push_back(Seat{seat, nullptr}); }
    // Moves the seats and touches found onto SDL's default queue, which SDL
    // dispatches whenever it reads the connection.
    void UseSdlQueue();

private:
    WaylandTouchCancels() = default;

    struct Seat {
        wl_seat* seat;
        wl_touch* touch;  // ours, beside SDL's; null while the seat has none
    };
    std::vector<Seat> m_seats;
};

// Whether `event` says the compositor cancelled every touch it had sent.
bool IsTouchCancel(const SDL_Event& event);

}  // namespace platform::sdl
