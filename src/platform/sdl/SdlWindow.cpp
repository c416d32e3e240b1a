// The SDL window behind NativeWindow, in four parts:
//   [Placing]     made at its first placement, on the display its area is, and its icons
//   [Framebuffer] the frame drawn into: the presenter's, else SDL's window surface
//   [Presenting]  the dirty region shown, at once or after input goes quiet
//   [Messages]    how long to sleep, and the next message from SDL's events
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "platform/App.h"
#include "platform/sdl/System.h"
#include "platform/sdl/WaylandPresenter.h"
#include "platform/sdl/X11.h"
#include "platform/sdl/X11Presenter.h"

namespace platform {

std::unique_ptr<NativeWindow> CreateNativeWindow(int width, int height)
{
    return std::make_unique<sdl::SdlWindow>(width, height);
}

}  // namespace platform

namespace platform::sdl {

namespace {

// A present put off while input was coming goes at the latest after this much quiet, ms.
constexpr Sint32 kHeldPresentMs = 1;

SDL_Surface* ToSdlSurface(const Icon& icon)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.argb.data()), icon.width, icon.height, 32,
                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
}

bool IsXrgb(const SDL_Surface* s)
{
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// The SDL display whose bounds are exactly the area, or -1.
int DisplayCovering(int x, int y, int width, int height)
{
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && b.x == x && b.y == y && b.w == width && b.h == height) {
            return i;
        }
    }
    return -1;
}

// The display for an area: the one it is, else the one holding its top-left
// corner, else the first.
int DisplayFor(int x, int y, int width, int height)
{
    const int covering = DisplayCovering(x, y, width, height);
    if (covering >= 0) {
        return covering;
    }
    const SDL_Point corner{x, y};
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&corner, &b)) {
            return i;
        }
    }
    return 0;
}

}  // namespace

// [Placing] -------------------------------------------------------------------

// The SDL window itself is made at the first placement, at its final place and
// size, so that start-up neither resizes a window nor allocates a surface twice.
SdlWindow::SdlWindow(int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {}

SdlWindow::~SdlWindow()
{
    if (m_shadow) {
        SDL_FreeSurface(m_shadow);
    }
    m_presenter.reset();  // natively, it gives SDL's surface back before SDL destroys it
    m_touchCancels.reset();
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

void SdlWindow::Open(int x, int y, Stacking stacking, Showing showing)
{
    Uint32 flags = SDL_WINDOW_BORDERLESS | (showing == Showing::kShow ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (stacking == Stacking::kTopmost) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    const bool wayland = OnWayland();
    const int display = wayland ? DisplayFor(x, y, m_width, m_height) : -1;
    if (wayland) {
        x = y = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(display));
    }
    m_window = SDL_CreateWindow("touchtest", x, y, m_width, m_height, flags);
    if (!m_window) {
        // With no window the program would run on with nothing on the screen
        // and nothing to end it: it ends as when the display goes, with what
        // the window system said.
        std::fprintf(stderr, "touchtest: cannot open the window: %s\n", SDL_GetError());
        EndForLostDisplay();
    }
    // An X window shows nothing until the server maps it, and then it is
    // exposed: put before that, the first frame would be put whole a second
    // time at the exposure (at 4K, 14 ms later). Presents wait for the first
    // exposure instead, which puts the frame once. Elsewhere a present shows.
    m_exposed = !OnX11();
    if (m_icons) {
        SetIcons(*m_icons);
    }
    if (wayland) {
        m_presenter = WaylandPresenter::Create(m_window);
        m_touchCancels = WaylandTouchCancels::Watch(m_window);
        PlaceOnDisplay(display, showing);
        return;
    }
    m_presenter = X11Presenter::Create(m_window);
    m_placedAt = SDL_Point{x, y};
    WatchDisplayChanges(m_window);
}

void SdlWindow::PlaceOnDisplay(int display, Showing showing)
{
    if (showing == Showing::kShow) {
        SDL_ShowWindow(m_window);
    }
    if (display == m_display) {
        return;  // the compositor keeps a full-screen window covering its output
    }
    if (m_display >= 0) {
        SDL_SetWindowFullscreen(m_window, 0);
    }
    // SDL makes a window full screen on the display its position lies in.
    const int at = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    SDL_SetWindowPosition(m_window, at, at);
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_display = display;
}

void SdlWindow::Moved()
{
    // A window manager may put a window elsewhere than asked: under XWayland,
    // Weston's puts a borderless window asked for at (0, 0) at (32, 32). Where
    // the area asked for is a whole display, full screen there covers it exactly.
    // The window manager makes a window full screen on the output it is on, so
    // a window put on another display goes back to its area first: left there,
    // it would cover the wrong output whenever the request to go full screen
    // came first. On its own display it is not moved: a move just before going
    // full screen can leave XWayland's idea of where the window is apart from
    // the compositor's, and touches then land beside their fingers.
    if (!m_window || !m_placedAt || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)) {
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    const int display = DisplayCovering(m_placedAt->x, m_placedAt->y, m_width, m_height);
    if ((x == m_placedAt->x && y == m_placedAt->y) || display < 0) {
        return;
    }
    if (SDL_GetWindowDisplayIndex(m_window) != display) {
        SDL_SetWindowPosition(m_window, m_placedAt->x, m_placedAt->y);
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::Place(int x, int y, int width, int height, Stacking stacking, Showing showing)
{
    // A window has at least one pixel each way; an empty area still gets a window.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool resized = width != m_width || height != m_height;
    m_width = width;
    m_height = height;
    if (!m_window) {
        Open(x, y, stacking, showing);
        return;
    }
    if (OnWayland()) {
        PlaceOnDisplay(DisplayFor(x, y, width, height), showing);
        return;
    }
    // Made full screen by Moved(), it stays so on the same area, and is placed
    // anew on another.
    const bool sameArea = !resized && m_placedAt && m_placedAt->x == x && m_placedAt->y == y;
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) && !sameArea) {
        SDL_SetWindowFullscreen(m_window, 0);
    }
    m_placedAt = SDL_Point{x, y};
    if (resized) {
        SDL_SetWindowSize(m_window, width, height);
        SurfaceLost();
    }
    SDL_SetWindowPosition(m_window, x, y);
    if (stacking == Stacking::kTopmost) {
        SDL_SetWindowAlwaysOnTop(m_window, SDL_TRUE);
    }
    if (showing == Showing::kShow) {
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
    }
}

void SdlWindow::SetIcons(const IconGroup& icons)
{
    m_icons = icons;
    if (!m_window) {
        return;
    }
    // SDL takes one image; the window manager scales it for smaller places.
    if (SDL_Surface* image = ToSdlSurface(m_icons->large)) {
        SDL_SetWindowIcon(m_window, image);
        SDL_FreeSurface(image);
    }
}

bool SdlWindow::IsMinimized() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

RECT SdlWindow::ClientRect() const
{
    return RECT{0, 0, m_width, m_height};
}

CPoint SdlWindow::Position() const
{
    int x = 0, y = 0;
    SDL_Rect bounds;
    if (m_display >= 0 && SDL_GetDisplayBounds(m_display, &bounds) == 0) {
        return {bounds.x, bounds.y};  // natively, SDL does not know where its window is
    }
    if (m_window) {
        SDL_GetWindowPosition(m_window, &x, &y);
    }
    return {x, y};
}

// [Framebuffer] ---------------------------------------------------------------

Surface* SdlWindow::Framebuffer()
{
    if (!m_window) {
        return nullptr;
    }
    if (m_presenter && !m_frameValid && !TakePresenterFrame()) {
        return nullptr;
    }
    if (!m_frameValid && !TakeWindowSurface()) {
        return nullptr;
    }
    return this;
}

bool SdlWindow::TakePresenterFrame()
{
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(m_window, &width, &height);
    m_frame = m_presenter->Frame(width, height);
    if (m_frame) {
        FrameTaken();
        return true;
    }
    if (OnWayland()) {
        return false;
    }
    m_presenter.reset();  // SDL's window surface serves instead
    return true;
}

bool SdlWindow::TakeWindowSurface()
{
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) {
        return false;
    }
    if (m_shadow) {
        SDL_FreeSurface(m_shadow);
        m_shadow = nullptr;
    }
    if (IsXrgb(surface)) {
        m_frame = surface;
    } else {
        m_shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!m_shadow) {
            return false;
        }
        m_frame = m_shadow;
    }
    FrameTaken();
    return true;
}

// A new frame: nothing of it is shown yet, and nothing drawn before counts.
void SdlWindow::FrameTaken()
{
    m_frameValid = true;
    m_dirty.Clear();
}

std::uint32_t* SdlWindow::Pixels()
{
    return static_cast<std::uint32_t*>(m_frame->pixels);
}

void SdlWindow::MarkDirty(int left, int top, int right, int bottom)
{
    m_dirty.Add(RECT{left, top, right, bottom});
}

void SdlWindow::SurfaceLost()
{
    m_frameValid = false;
    m_frame = nullptr;
    m_dirty.Clear();
}

// [Presenting] ----------------------------------------------------------------

void SdlWindow::Present()
{
    if (m_dirty.Empty() || !m_frameValid || !(m_exposed || ExposureQueued())) {
        return;
    }
    if (m_presenter) {
        m_presentHeld = !m_presenter->Present(m_dirty.Rects());
        if (!m_presentHeld) {
            m_dirty.Clear();
        }
        return;
    }
    static_assert(sizeof(SDL_Rect) == sizeof(RECT));
    std::vector<SDL_Rect> rects;
    rects.reserve(m_dirty.Rects().size());
    for (const RECT& r : m_dirty.Rects()) {
        rects.push_back(SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    if (m_shadow) {
        SDL_Surface* target = SDL_GetWindowSurface(m_window);
        for (SDL_Rect r : rects) {
            SDL_Rect to = r;
            SDL_BlitSurface(m_shadow, &r, target, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
    m_dirty.Clear();
}

// The first exposure usually waits in the queue by the first present: SDL
// waits for the window to be mapped as it makes it. Answered here, with the
// whole frame, the present need not wait for the loop to reach it (start-up
// prepares the text machinery first), and the exposures counted are not
// answered a second time when they come out of the queue.
bool SdlWindow::ExposureQueued()
{
    SDL_PumpEvents();
    SDL_Event events[16];
    const int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_EXPOSED && events[i].window.windowID == Id()) {
            ++m_exposuresAnswered;
        }
    }
    if (m_exposuresAnswered == 0) {
        return false;
    }
    m_exposed = true;
    MarkDirty(0, 0, Width(), Height());
    return true;
}

void SdlWindow::PresentAll()
{
    m_exposed = true;
    if (m_exposuresAnswered > 0) {
        --m_exposuresAnswered;
        return;
    }
    // A frame not taken yet has nothing drawn in it: the paint that takes it
    // presents it, and a present of it now would flash an empty frame first.
    if (m_frameValid) {
        MarkDirty(0, 0, Width(), Height());
        Present();
    }
}

// [Messages] ------------------------------------------------------------------

void SdlWindow::SetPressAndHold(bool on)
{
    m_events.Contacts().SetPressAndHold(on);
}

void SdlWindow::SetStuckAfter(double ms)
{
    m_events.Contacts().SetStuckAfter(static_cast<Uint32>(std::clamp(ms, 1.0, 86400e3)));
}

// How long to sleep at most for the next event: until a held touch becomes a
// menu, a contact becomes stuck, the wake-up is due or a present put off for
// input goes anyway, ms; nothing for as long as it takes.
std::optional<Sint32> SdlWindow::SleepLimit()
{
    std::optional<Sint32> limit;
    const Uint32 now = SDL_GetTicks();
    for (const std::optional<Uint32> due : {m_events.Contacts().HoldDue(), m_events.Contacts().StuckDue()}) {
        if (due) {
            limit = std::min(limit.value_or(INT32_MAX), std::max<Sint32>(static_cast<Sint32>(*due - now), 0));
        }
    }
    if (m_presentHeld) {
        limit = std::min(limit.value_or(INT32_MAX), kHeldPresentMs);
    }
    if (m_wakeUp) {
        const double left = std::clamp(*m_wakeUp - static_cast<double>(SDL_GetTicks64()), 0.0, 1e9);
        limit = std::min(limit.value_or(INT32_MAX), static_cast<Sint32>(std::ceil(left)));
    }
    return limit;
}

bool SdlWindow::NextMessage(MSG& msg, bool wait)
{
    if (m_wakeUp && static_cast<double>(SDL_GetTicks64()) >= *m_wakeUp) {
        m_wakeUp.reset();
        m_pending.push_back(MSG{WM_TIMER, 0, 0, {}});
    }
    if (m_pending.empty()) {
        SDL_Event event;
        int got = 0;
        const std::optional<Sint32> limit = SleepLimit();
        if (!wait) {
            got = SDL_PollEvent(&event);
        } else if (limit) {
            got = SDL_WaitEventTimeout(&event, *limit);
        } else {
            got = SDL_WaitEvent(&event);
        }
        if (m_events.Contacts().HoldDue()) {
            m_events.Contacts().FireHoldIfDue(SDL_GetTicks(), FrameOf(*this, false), m_pending);
        }
        if (m_events.Contacts().StuckDue()) {
            m_events.Contacts().FireStuckIfDue(SDL_GetTicks(), m_pending);
        }
        if (got) {
            InputTaken(event);
            TranslateEvent(event, *this, m_events, m_pending);
        } else if (wait && m_presentHeld) {
            // What came was not input, or nothing came: a present put off
            // for it goes now, whichever loop is waiting.
            m_presenter->PresentNextAtOnce();
            Present();
        }
    }
    if (m_pending.empty()) {
        return false;
    }
    msg = m_pending.front();
    m_pending.pop_front();
    return true;
}

}  // namespace platform::sdl
