#include "platform/sdl/X11Presenter.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace platform::sdl {

namespace {

// Once input is found waiting as a present goes, the program is behind it:
// the next present waits for a pause in the input of kQuietMs, or until
// kGatherMs after the last, a display's frame. Input that comes at its own
// pace is shown as soon as it is drawn.
constexpr double kQuietMs = 0.2;
constexpr double kGatherMs = 16.0;

bool g_attachFailed = false;

double MsSince(Uint64 then)
{
    return static_cast<double>(SDL_GetPerformanceCounter() - then) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

int AttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

// A server on another machine cannot reach our memory: it refuses the
// segment, and the error is only known once it has answered.
bool Attach(Display* display, XShmSegmentInfo& segment)
{
    g_attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(AttachError);
    const bool sent = XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !g_attachFailed;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::Create(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    Display* display = info.info.x11.display;
    if (!XShmQueryExtension(display) || SDL_BYTEORDER != SDL_LIL_ENDIAN || ImageByteOrder(display) != LSBFirst) {
        return nullptr;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) {
        return nullptr;
    }
    const Visual* visual = attributes.visual;
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        return nullptr;
    }
    return std::unique_ptr<X11Presenter>(
        new X11Presenter(display, info.info.x11.window, attributes.visual, attributes.depth));
}

X11Presenter::X11Presenter(Display* display, Window window, Visual* visual, int depth)
    : m_display(display), m_window(window), m_visual(visual), m_depth(depth)
{
    m_gc = XCreateGC(m_display, m_window, 0, nullptr);
}

X11Presenter::~X11Presenter()
{
    FreeFrame();
    XFreeGC(m_display, m_gc);
    XFlush(m_display);
}

bool X11Presenter::MakeFrame(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    m_image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &m_segment,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!m_image || m_image->bits_per_pixel != 32) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(m_image->bytes_per_line) * static_cast<std::size_t>(height);
    m_segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_segment.shmid < 0) {
        return false;
    }
    void* memory = shmat(m_segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        m_segment.shmid = -1;
        return false;
    }
    m_segment.shmaddr = m_image->data = static_cast<char*>(memory);
    m_segment.readOnly = False;
    const bool attached = Attach(m_display, m_segment);
    // Marked for removal now, the segment goes once both sides let go of it,
    // however this process ends.
    shmctl(m_segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(m_segment.shmaddr);
        m_segment.shmaddr = m_image->data = nullptr;
        return false;
    }
    m_frame =
        SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, m_image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
    return m_frame != nullptr;
}

void X11Presenter::FreeFrame()
{
    if (m_frame) {
        SDL_FreeSurface(m_frame);
        m_frame = nullptr;
    }
    if (m_image) {
        if (m_segment.shmaddr) {
            // The server lets go of the segment once it has copied every
            // rectangle sent before, from its own mapping.
            XShmDetach(m_display, &m_segment);
            shmdt(m_segment.shmaddr);
        }
        m_image->data = nullptr;  // not Xlib's to free
        XDestroyImage(m_image);
        m_image = nullptr;
    }
    m_segment = XShmSegmentInfo{};
}

// The server copies each rectangle when it comes to it. A drawing made into
// a rectangle it has still to copy shows one present early, and its own
// present follows: what the window ends up showing is always the frame.
bool X11Presenter::Present(const std::vector<RECT>& dirty)
{
    if (!m_frame) {
        return true;
    }
    if (m_catchingUp && MsSince(m_sentAt) < kGatherMs && InputComing()) {
        return false;  // shown with the input after it
    }
    for (const RECT& r : dirty) {
        XShmPutImage(m_display, m_window, m_gc, m_image, r.left, r.top, r.left, r.top,
                     static_cast<unsigned>(r.right - r.left), static_cast<unsigned>(r.bottom - r.top), False);
    }
    XFlush(m_display);
    m_sentAt = SDL_GetPerformanceCounter();
    m_catchingUp = XEventsQueued(m_display, QueuedAfterReading) > 0;
    return true;
}

// Whether an event is waiting, or comes within kQuietMs.
bool X11Presenter::InputComing()
{
    if (XEventsQueued(m_display, QueuedAfterReading) > 0) {
        return true;
    }
    pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
    const timespec quiet{0, static_cast<long>(kQuietMs * 1e6)};
    return ppoll(&fd, 1, &quiet, nullptr) > 0 && XEventsQueued(m_display, QueuedAfterReading) > 0;
}

}  // namespace platform::sdl
