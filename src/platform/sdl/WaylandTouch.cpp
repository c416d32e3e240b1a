#include "platform/sdl/WaylandTouch.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

// The SDL event type a cancel becomes, registered with the first watch.
Uint32 g_cancelEvent = 0;

// The seat version bound: the touch's cancel is there from the first, and
// nothing of a later version is listened to.
constexpr uint32_t kSeatVersion = 5;

// Only the cancel matters here: SDL's own touch delivers everything else.
void IgnoreDown(void*, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t, wl_fixed_t) {}
void IgnoreUp(void*, wl_touch*, uint32_t, uint32_t, int32_t) {}
void IgnoreMotion(void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {}
void IgnoreFrame(void*, wl_touch*) {}
void IgnoreShape(void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {}
void IgnoreOrientation(void*, wl_touch*, int32_t, wl_fixed_t) {}

// Runs inside SDL's own dispatch, so the event pushed here wakes the loop
// waiting in SDL_WaitEvent.
void OnCancel(void*, wl_touch*)
{
    SDL_Event event{};
    event.type = g_cancelEvent;
    SDL_PushEvent(&event);
}

const wl_touch_listener kTouchListener = {IgnoreDown, IgnoreUp,    IgnoreMotion,     IgnoreFrame,
                                          OnCancel,   IgnoreShape, IgnoreOrientation};

void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
{
    static_cast<WaylandTouchCancels*>(data)->Capabilities(seat, (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0);
}

void IgnoreName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, IgnoreName};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, wl_seat_interface.name) != 0) {
        return;
    }
    auto* seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(seat, &kSeatListener, data);
    static_cast<WaylandTouchCancels*>(data)->AddSeat(seat);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

void ReleaseTouch(wl_touch* touch)
{
    if (wl_touch_get_version(touch) >= WL_TOUCH_RELEASE_SINCE_VERSION) {
        wl_touch_release(touch);
    } else {
        wl_touch_destroy(touch);
    }
}

// The seats and their touches, found on a queue of our own so that finding
// them runs none of SDL's listeners; SDL's display is left as it was.
bool FindSeats(wl_display* display, WaylandTouchCancels& cancels)
{
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!queue || !wrapper) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_registry_add_listener(registry, &kRegistryListener, &cancels);
    // The first round trip names the seats, the second their touches.
    const bool ok = wl_display_roundtrip_queue(display, queue) >= 0 && wl_display_roundtrip_queue(display, queue) >= 0;
    // From now on the seats' events are dispatched by SDL, as its own are.
    cancels.UseSdlQueue();
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_event_queue_destroy(queue);
    return ok;
}

}  // namespace

std::unique_ptr<WaylandTouchCancels> WaylandTouchCancels::Watch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    if (g_cancelEvent == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type == static_cast<Uint32>(-1)) {
            return nullptr;
        }
        g_cancelEvent = type;
    }
    std::unique_ptr<WaylandTouchCancels> cancels(new WaylandTouchCancels());
    if (!FindSeats(info.info.wl.display, *cancels)) {
        return nullptr;
    }
    return cancels;
}

WaylandTouchCancels::~WaylandTouchCancels()
{
    for (const Seat& s : m_seats) {
        if (s.touch) {
            ReleaseTouch(s.touch);
        }
        if (wl_seat_get_version(s.seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(s.seat);
        } else {
            wl_seat_destroy(s.seat);
        }
    }
}

void WaylandTouchCancels::UseSdlQueue()
{
    for (const Seat& s : m_seats) {
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(s.seat), nullptr);
        if (s.touch) {
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(s.touch), nullptr);
        }
    }
}

void WaylandTouchCancels::Capabilities(wl_seat* seat, bool touch)
{
    auto s = std::find_if(m_seats.begin(), m_seats.end(), [&](const Seat& each) { return each.seat == seat; });
    if (s == m_seats.end() || touch == (s->touch != nullptr)) {
        return;
    }
    if (touch) {
        s->touch = wl_seat_get_touch(seat);
        wl_touch_add_listener(s->touch, &kTouchListener, nullptr);
    } else {
        ReleaseTouch(s->touch);
        s->touch = nullptr;
    }
}

bool IsTouchCancel(const SDL_Event& event)
{
    return g_cancelEvent != 0 && event.type == g_cancelEvent;
}

}  // namespace platform::sdl
