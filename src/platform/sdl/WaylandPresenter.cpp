#include "platform/sdl/WaylandPresenter.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

namespace platform::sdl {

namespace {

constexpr int kBytesPerPixel = 4;
// How long a present waits for a compositor that reads nothing, milliseconds.
constexpr int kSendTimeout = 1000;

void OnRelease(void* data, wl_buffer* buffer)
{
    static_cast<WaylandPresenter*>(data)->Released(buffer);
}

const wl_buffer_listener kBufferListener = {OnRelease};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    static_cast<WaylandPresenter*>(data)->Bind(registry, name, interface);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

bool WaylandConnectionLost(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return false;
    }
    return wl_display_get_error(info.info.wl.display) != 0;
}

std::unique_ptr<WaylandPresenter> WaylandPresenter::Create(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        return nullptr;
    }
    std::unique_ptr<WaylandPresenter> presenter(
        new WaylandPresenter(window, info.info.wl.display, info.info.wl.surface));
    if (!presenter->Connect()) {
        return nullptr;
    }
    return presenter;
}

WaylandPresenter::WaylandPresenter(SDL_Window* window, wl_display* display, wl_surface* surface)
    : m_window(window), m_display(display), m_surface(surface)
{
}

// Our own objects live on a queue of our own, so that reading their events
// never runs SDL's listeners, nor SDL's ours.
bool WaylandPresenter::Connect()
{
    m_queue = wl_display_create_queue(m_display);
    m_wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
    if (!m_queue || !m_wrapper) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
    m_registry = wl_display_get_registry(m_wrapper);
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    if (wl_display_roundtrip_queue(m_display, m_queue) < 0 || !m_shm) {
        return false;
    }
    // SDL answers every frame the compositor shows of its surface by damaging
    // the whole surface again, which would make each small present repaint the
    // whole window in the compositor. The surface's events (those frame
    // callbacks, and the outputs it enters) are therefore held in a queue of
    // ours, and handed to SDL only before a present that covers the whole
    // window anyway.
    m_surfaceQueue = wl_display_create_queue(m_display);
    if (!m_surfaceQueue) {
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_surface), m_surfaceQueue);
    return true;
}

void WaylandPresenter::Bind(wl_registry* registry, unsigned name, const char* interface)
{
    if (!m_shm && std::strcmp(interface, wl_shm_interface.name) == 0) {
        m_shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}

WaylandPresenter::~WaylandPresenter()
{
    FreeFrame();
    if (m_surfaceQueue) {
        // Unmapped, the surface gets no more frame callbacks, so none of SDL's
        // can be left to arrive on the queue once it is gone; the rest of its
        // events are handed to SDL, and the surface goes back to SDL's queue.
        SDL_HideWindow(m_window);
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_surface), nullptr);
        wl_display_dispatch_queue_pending(m_display, m_surfaceQueue);
        wl_event_queue_destroy(m_surfaceQueue);
    }
    if (m_shm) {
        wl_shm_destroy(m_shm);
    }
    if (m_registry) {
        wl_registry_destroy(m_registry);
    }
    if (m_wrapper) {
        wl_proxy_wrapper_destroy(m_wrapper);
    }
    if (m_queue) {
        wl_event_queue_destroy(m_queue);
    }
}

bool WaylandPresenter::MakeFrame(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    const int pitch = width * kBytesPerPixel;
    const std::size_t frameBytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
    if (frameBytes > 0x7FFFFFFF / 2) {
        return false;  // a pool's size is a 32-bit signed number of bytes
    }
    // A file in memory: pages are allocated as they are first written, so a
    // spare that is never needed takes no memory.
    const int fd = memfd_create("touchtest-frame", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    m_bytes = 2 * frameBytes;
    void* memory = ftruncate(fd, static_cast<off_t>(m_bytes)) == 0
                       ? mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    m_memory = memory;
    wl_shm_pool* pool = wl_shm_create_pool(m_shm, fd, static_cast<int32_t>(m_bytes));
    close(fd);  // the pool keeps the file
    for (int i = 0; i < 2; ++i) {
        m_buffers[i] = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * frameBytes), width, height, pitch,
                                                 WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(m_buffers[i], &kBufferListener, this);
    }
    wl_shm_pool_destroy(pool);  // the buffers keep the pool
    m_frame = SDL_CreateRGBSurfaceWithFormatFrom(m_memory, width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
    m_pair.Reset(width, height);
    m_catchUp = true;
    return m_frame != nullptr;
}

void WaylandPresenter::FreeFrame()
{
    // A buffer the compositor still shows may be destroyed: its memory stays
    // mapped in the compositor until it lets go, and is never used again here.
    for (wl_buffer*& buffer : m_buffers) {
        if (buffer) {
            wl_buffer_destroy(buffer);
            buffer = nullptr;
        }
    }
    if (m_frame) {
        SDL_FreeSurface(m_frame);
        m_frame = nullptr;
    }
    if (m_memory) {
        munmap(m_memory, m_bytes);
        m_memory = nullptr;
        m_bytes = 0;
    }
}

void WaylandPresenter::Released(wl_buffer* buffer)
{
    for (int i = 0; i < 2; ++i) {
        if (m_buffers[i] == buffer) {
            m_pair.Released(static_cast<BufferPair::Buffer>(i));
        }
    }
}

void WaylandPresenter::CopyToSpare(const std::vector<RECT>& rects)
{
    const std::size_t pitch = static_cast<std::size_t>(m_frame->pitch);
    const auto* frame = static_cast<const unsigned char*>(m_memory);
    unsigned char* spare = static_cast<unsigned char*>(m_memory) + m_bytes / 2;
    for (const RECT& r : rects) {
        const std::size_t offset = static_cast<std::size_t>(r.left) * kBytesPerPixel;
        const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * kBytesPerPixel;
        for (int y = r.top; y < r.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * pitch + offset;
            std::memcpy(spare + row, frame + row, bytes);
        }
    }
}

// The client library treats a full socket as a lost connection when a request
// does not fit in its buffer. A present is far smaller than that buffer, so it
// never fills once everything sent before it has gone out; a compositor slower
// than the presents makes them wait here instead.
bool WaylandPresenter::SendPending()
{
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN) {
            return false;
        }
        pollfd fd{wl_display_get_fd(m_display), POLLOUT, 0};
        if (poll(&fd, 1, kSendTimeout) <= 0) {
            return false;
        }
    }
    return true;
}

bool WaylandPresenter::Present(const std::vector<RECT>& dirty)
{
    if (!m_frame || dirty.empty()) {
        return true;
    }
    if (!SendPending()) {
        return false;
    }
    // Releases read from the connection since the last present.
    wl_display_dispatch_queue_pending(m_display, m_queue);
    if (m_catchUp) {
        wl_display_dispatch_queue_pending(m_display, m_surfaceQueue);
        m_catchUp = false;
    }
    const BufferPair::Plan plan = m_pair.Present(dirty);
    CopyToSpare(plan.copy);
    wl_surface_attach(m_surface, m_buffers[plan.show], 0, 0);
    const bool bufferDamage =
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    for (const RECT& r : dirty) {
        if (bufferDamage) {
            wl_surface_damage_buffer(m_surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
        } else {
            wl_surface_damage(m_surface, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
    }
    wl_surface_commit(m_surface);
    wl_display_flush(m_display);  // what does not go out now goes before the next present
    return true;
}

}  // namespace platform::sdl
