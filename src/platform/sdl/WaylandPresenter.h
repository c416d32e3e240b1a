// Presenting on native Wayland, where SDL 2.26 offers no shared-memory window
// surface: shared-memory buffers of our own, attached to SDL's own surface,
// with damage limited to the rectangles that changed.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/BufferPair.h"
#include "platform/Types.h"
#include "platform/sdl/Presenter.h"

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_surface;

namespace platform::sdl {

// Whether `window`'s connection to the Wayland compositor has failed (the
// compositor ended or dropped the program); false on any other window system.
bool WaylandConnectionLost(SDL_Window* window);

class WaylandPresenter final : public Presenter {
public:
    // Null unless `window` is a Wayland window on a compositor with shared memory.
    static std::unique_ptr<WaylandPresenter> Create(SDL_Window* window);
    ~WaylandPresenter() override;
    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    // Frame() is in buffer pixels. Present() is false when the compositor
    // takes nothing for a second.
    bool Present(const std::vector<RECT>& dirty) override;

    // For the buffers' release listener.
    void Released(wl_buffer* buffer);
    // For the registry listener.
    void Bind(wl_registry* registry, unsigned name, const char* interface);

private:
    WaylandPresenter(SDL_Window* window, wl_display* display, wl_surface* surface);
    bool Connect();
    // Both buffers and the frame over the first.
    bool MakeFrame(int width, int height) override;
    void FreeFrame() override;
    void CopyToSpare(const std::vector<RECT>& rects);
    bool SendPending();

    SDL_Window* m_window;
    wl_display* m_display;
    wl_surface* m_surface;                     // SDL's, which our buffers are attached to
    wl_event_queue* m_queue = nullptr;         // our objects' events: buffer releases
    wl_event_queue* m_surfaceQueue = nullptr;  // SDL's surface's events, see Connect()
    wl_display* m_wrapper = nullptr;           // the display, with its new objects on m_queue
    wl_registry* m_registry = nullptr;
    wl_shm* m_shm = nullptr;

    // Both buffers lie in one shared-memory file: the frame, then the spare.
    wl_buffer* m_buffers[2] = {nullptr, nullptr};
    void* m_memory = nullptr;
    std::size_t m_bytes = 0;  // both buffers
    BufferPair m_pair;
    bool m_catchUp = false;  // the next present covers the whole window
};

}  // namespace platform::sdl
