// The native window on SDL: a borderless window whose window surface is the
// program's one framebuffer, presented through SDL's plain shared-memory path;
// on native Wayland, a full-screen window presented through buffers of our own.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>

#include "platform/DirtyRegion.h"
#include "platform/NativeWindow.h"
#include "platform/sdl/Events.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/WaylandTouch.h"

namespace platform::sdl {

class SdlWindow final : public NativeWindow, public Surface {
public:
    SdlWindow(int width, int height);
    ~SdlWindow() override;

    // NativeWindow
    void Place(int x, int y, int width, int height, Stacking stacking, Showing showing) override;
    void SetIcons(const IconGroup& icons) override;
    bool IsMinimized() const override;
    RECT ClientRect() const override;
    CPoint Position() const override;
    Surface* Framebuffer() override;
    void Present() override;
    bool NextMessage(MSG& msg, bool wait) override;
    void SetWakeUp(std::optional<double> atMs) override { m_wakeUp = atMs; }
    void SetPressAndHold(bool on) override;
    void SetStuckAfter(double ms) override;

    // Surface
    std::uint32_t* Pixels() override;
    int Width() const override { return m_frame ? m_frame->w : 0; }
    int Height() const override { return m_frame ? m_frame->h : 0; }
    int Pitch() const override { return m_frame ? m_frame->pitch : 0; }
    void MarkDirty(int left, int top, int right, int bottom) override;

    SDL_Window* Handle() const { return m_window; }
    // Whether the frame is ours rather than SDL's window surface.
    bool OwnsFramebuffer() const { return m_presenter != nullptr; }
    // For the event translation.
    Uint32 Id() const { return m_window ? SDL_GetWindowID(m_window) : 0; }
    void SurfaceLost();  // the window's size changed: its surface is made anew
    void PresentAll();   // the window was exposed: show the whole framebuffer (again)
    void Moved();        // the window system moved the window

private:
    void Open(int x, int y, Stacking stacking, Showing showing);
    std::optional<Sint32> SleepLimit();
    // Native Wayland places no window at coordinates: the window covers the
    // display whose area it is given by going full screen there.
    void PlaceOnDisplay(int display, Showing showing);
    // A new frame from the presenter. False when there is none and nothing can
    // stand in (native Wayland); where SDL's window surface can, the presenter
    // is dropped and this is true with no frame taken yet.
    bool TakePresenterFrame();
    // SDL's window surface as the frame, or a shadow of it; false when neither can be had.
    bool TakeWindowSurface();
    void FrameTaken();
    // Whether the window's exposure waits in SDL's queue; if so, the whole frame is to present.
    bool ExposureQueued();

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_frame = nullptr;   // what is drawn into: the window surface, or a copy of
    SDL_Surface* m_shadow = nullptr;  // it in 0x00RRGGBB where the window's own format differs
    bool m_frameValid = false;
    int m_width;
    int m_height;
    std::unique_ptr<Presenter> m_presenter;               // our own framebuffer, where there is one
    bool m_presentHeld = false;                           // its last present was put off
    bool m_exposed = false;                               // shown by the window system: see Open()
    int m_exposuresAnswered = 0;                          // still queued, already presented
    std::unique_ptr<WaylandTouchCancels> m_touchCancels;  // natively on Wayland
    int m_display = -1;                                   // the SDL display it is full screen on, or -1
    std::optional<SDL_Point> m_placedAt;                  // where the window was last placed, desktop pixels
    std::optional<IconGroup> m_icons;
    DirtyRegion m_dirty;
    std::deque<MSG> m_pending;       // messages made here, handed out before new events
    std::optional<double> m_wakeUp;  // when WM_TIMER is due, SDL ticks (ms)

    EventTranslator m_events;  // the translation's state: buttons held, touch contacts
};

}  // namespace platform::sdl
