// The window system underneath the framework: one borderless window, its
// framebuffer, its placement, and the events that arrive for it as messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Icon.h"
#include "platform/Surface.h"
#include "platform/Types.h"

namespace platform {

// How a placed window stands among the others, and whether placing it shows it.
enum class Stacking { kNormal, kTopmost };  // kTopmost: kept above other windows
enum class Showing { kAsBefore, kShow };

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Moves and sizes the window in desktop pixels.
    virtual void Place(int x, int y, int width, int height, Stacking stacking, Showing showing) = 0;
    virtual void SetIcons(const IconGroup& icons) = 0;
    virtual bool IsMinimized() const = 0;
    virtual RECT ClientRect() const = 0;  // origin (0, 0)
    virtual CPoint Position() const = 0;  // top-left corner in desktop pixels

    // The framebuffer drawn into; null while the window has none (minimised, zero size).
    virtual Surface* Framebuffer() = 0;
    // Shows what was drawn since the last present, in as few merged rectangles as pays.
    virtual void Present() = 0;

    // The next event as a message. With `wait`, sleeps until one arrives; without,
    // returns false at once when none is pending. An event that carries no message
    // for the program (an exposure, say) is handled here and also returns false.
    virtual bool NextMessage(MSG& msg, bool wait) = 0;

    // A WM_TIMER message once the window system's clock (ms, as CONTACT::time
    // counts) reaches `atMs`, waking the loop for it; nothing cancels it.
    virtual void SetWakeUp(std::optional<double> atMs) = 0;
    // Whether a touch held still opens the context menu (on by default).
    virtual void SetPressAndHold(bool on) = 0;
    // How long a touch contact may go unheard of before it counts as stuck, ms.
    virtual void SetStuckAfter(double ms) = 0;
};

// Creates the window hidden, at the given size; null when there is no display.
std::unique_ptr<NativeWindow> CreateNativeWindow(int width, int height);

// Brings up the window system once per process. On failure returns false and
// puts the reason in `error`.
bool InitWindowSystem(std::string& error);
void QuitWindowSystem();
// The signal that asked the program to end (SIGTERM, SIGINT or SIGHUP), or 0
// when none did, so that a session ended so reads as interrupted.
int EndingSignal();

// The user's input events (keys, mouse, touch) that the window system dropped
// before the program could take them, so far; nothing where it cannot tell.
std::optional<std::uint64_t> InputEventsLost();

}  // namespace platform
