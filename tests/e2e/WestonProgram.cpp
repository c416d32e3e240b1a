// The programs run under a Weston session, and their windows as XWayland shows them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/e2e/WestonSession.h"
#include "tests/support/TempDir.h"

#ifndef TOUCHTEST_BINARY
#error "TOUCHTEST_BINARY must name the program under test"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

SessionProgram::SessionProgram(const WestonSession& session, Driver driver, const std::vector<std::string>& arguments,
                               const std::string& binary, const std::string& directory)
    : ChildProgram(true)
{
    // The steps run in the order the child needs: the stderr target and the stdout pipe exist
    // before the fork, so that the child inherits both. When either cannot be made, the
    // constructor returns with no child started and m_stdoutFd still -1.
    const int errFd = OpenStderr();
    int out[2];
    // O_CLOEXEC closes both pipe ends at the exec. The copy that dup2 makes on descriptor 1 does
    // not carry the flag, so it is the one the program keeps.
    if (errFd < 0 || pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        setenv("XDG_RUNTIME_DIR", session.RuntimeDir().c_str(), 1);
        // SDL_VIDEODRIVER forces the backend, and the other protocol's display variable is
        // removed, so a program meant for one path cannot quietly take the other.
        if (driver == Driver::XWayland) {
            setenv("DISPLAY", session.XDisplay().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("WAYLAND_DISPLAY", session.WaylandSocket().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "wayland", 1);
            unsetenv("DISPLAY");
        }
        dup2(errFd, 2);
        dup2(out[1], 1);
        // _exit leaves the forked copy without running the test process's exit handlers or
        // flushing its stdio buffers a second time.
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        std::vector<std::string> words{binary.empty() ? TOUCHTEST_BINARY : binary};
        words.insert(words.end(), arguments.begin(), arguments.end());
        ExecCommand(words);
    }
    // Parent and child both set the group, so it exists whichever runs first.
    setpgid(m_pid, m_pid);
    close(errFd);
    // The parent must drop its copy of the write end: while it stayed open, a reader of m_stdoutFd
    // would not see the end of the output when the program exits.
    close(out[1]);
    m_stdoutFd = out[0];
}

SessionProgram::~SessionProgram()
{
    if (m_stdoutFd >= 0) {
        close(m_stdoutFd);
    }
}

// The timeout covers the whole call, however many reads it takes. One read may bring several
// lines: from "a\nb\nc" this call returns "a", the next returns "b" without touching the pipe, and
// "c" waits in m_pending for its newline. Text without a newline stays there after a timeout too,
// so a later call can complete it.
std::optional<std::string> LineReader::Next(std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (m_pending.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{m_fd, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        // The test for a negative time comes first because poll takes a negative timeout as no
        // limit. A closed pipe also makes poll return 1; the read then gives 0, which ends the
        // wait as a timeout does.
        if (left < 0 || poll(&p, 1, static_cast<int>(left)) != 1 || (n = read(m_fd, buffer, sizeof buffer)) <= 0) {
            return std::nullopt;
        }
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t newline = m_pending.find('\n');
    std::string line = m_pending.substr(0, newline);
    m_pending.erase(0, newline + 1);
    return line;
}

namespace {

// The viewable window below `window` that carries _NET_WM_PID == pid, or 0.
Window FindWindowOf(Display* display, Window window, pid_t pid, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    XWindowAttributes attributes;
    // The search goes depth first and tests the window itself before its children. Xlib hands back
    // 32-bit property items as unsigned long, whatever the width of long, hence the cast. A window
    // without the property gives no items and fails the test.
    bool found = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                    &data) == Success &&
                 data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid) &&
                 XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
    if (data) {
        XFree(data);
    }
    if (found) {
        return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window result = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        // The first match ends the loop, and the child list is still freed below.
        for (unsigned i = 0; i < count && !result; ++i) {
            result = FindWindowOf(display, children[i], pid, pidAtom);
        }
    }
    if (children) {
        XFree(children);
    }
    return result;
}

// Xlib's default handler ends the process on an error such as BadWindow. With this one the failing
// call just reports failure to its caller.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

// The handler is set for the whole process, not for this connection, and the destructor leaves it
// in place.
XWindowOf::XWindowOf(const std::string& xDisplay, pid_t pid) : m_pid(pid)
{
    // Windows come and go under the search; a vanished one is no failure.
    XSetErrorHandler(IgnoreXError);
    m_display = XOpenDisplay(xDisplay.c_str());
}

XWindowOf::~XWindowOf()
{
    if (m_display) {
        XCloseDisplay(m_display);
    }
}

bool XWindowOf::Find()
{
    if (!m_display) {
        return false;
    }
    // The result replaces the old one even when it is 0, so after a failed search Area and Grab
    // come back empty instead of using a stale window.
    m_window =
        FindWindowOf(m_display, DefaultRootWindow(m_display), m_pid, XInternAtom(m_display, "_NET_WM_PID", False));
    return m_window != 0;
}

// The attributes give a position relative to the parent window, so the origin is translated to the
// root instead. Right and bottom are exclusive: a 640 x 480 window at 100, 50 gives {100, 50, 740,
// 530}.
std::optional<RECT> XWindowOf::Area()
{
    XWindowAttributes attributes;
    Window child;
    int x = 0, y = 0;
    if (!m_window || !XGetWindowAttributes(m_display, m_window, &attributes) ||
        !XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child)) {
        return std::nullopt;
    }
    return RECT{x, y, x + attributes.width, y + attributes.height};
}

std::vector<std::uint32_t> XWindowOf::Grab(const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    // XGetImage fails for an area that reaches outside the window; the error is ignored by the
    // handler, the image is null and the result empty.
    XImage* image = m_window ? XGetImage(m_display, m_window, area.left, area.top, static_cast<unsigned>(w),
                                         static_cast<unsigned>(h), AllPlanes, ZPixmap)
                             : nullptr;
    if (!image) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The mask clears the top byte, which may hold alpha in a 32-bit window, so that
            // pixels compare equal to plain 0x00RRGGBB colours.
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace e2e
