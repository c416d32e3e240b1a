/*
 * Runs a private Xvfb and the program under test as child processes, and drives the server over
 * the test's own connection. A test checks Ok(), then hands Name() to a Program as its DISPLAY;
 * the methods that inject input, grab pixels or look up windows use m_display unchecked, and it is
 * null after a failed start or after Kill(). Injected input ends in XSync, so the server has
 * processed it on return, but the program may not have reacted yet, and tests must poll for the
 * effect.
 */
#include "tests/e2e/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/support/TempDir.h"

#ifndef TOUCHTEST_BINARY
#error "TOUCHTEST_BINARY must name the program under test"
#endif

namespace e2e {

XServer::XServer(int width, int height, const std::vector<std::string>& options)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The number stays valid in the child: fork copies the descriptor table, and pipe() sets no
    // close-on-exec flag.
    const std::string fd = std::to_string(pipeFds[1]);
    m_pid = fork();
    if (m_pid == 0) {
        close(pipeFds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        std::vector<std::string> words{"Xvfb", "-displayfd", fd,        "-noreset", "-nolisten",
                                       "tcp",  "-br",        "-screen", "0",        screen};
        words.insert(words.end(), options.begin(), options.end());
        ExecCommand(words);
    }
    // The parent must drop its write end, or the read below would never see end of file when Xvfb
    // dies early and the test would hang. A failed fork ends the same way: no number, so Ok()
    // stays false.
    close(pipeFds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        return;
    }
    m_name = ":" + number;
    m_display = XOpenDisplay(m_name.c_str());
}

XServer::~XServer()
{
    if (m_display) {
        XCloseDisplay(m_display);
    }
    if (m_pid > 0) {
        StopChild(m_pid, false, std::chrono::seconds(5));
    }
}

std::vector<std::uint32_t> XServer::Grab(const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    // The filler has its top byte set, which the mask below clears in real pixels, so a failed
    // grab matches no 0x00RRGGBB colour.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000);
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.left, area.top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) {
        return pixels;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XServer::SetMonitors(const std::vector<RECT>& monitors, const std::vector<CPoint>& millimetres)
{
    const Window root = DefaultRootWindow(m_display);
    // Names from the last call go first, so going from three monitors to one leaves no B or C
    // behind.
    for (const std::string& name : m_monitorNames) {
        XRRDeleteMonitor(m_display, root, XInternAtom(m_display, name.c_str(), False));
    }
    m_monitorNames.clear();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        std::string name(1, static_cast<char>('A' + i));
        XRRMonitorInfo info{};
        info.name = XInternAtom(m_display, name.c_str(), False);
        info.x = monitors[i].left;
        info.y = monitors[i].top;
        info.width = monitors[i].right - monitors[i].left;
        info.height = monitors[i].bottom - monitors[i].top;
        // `millimetres` may be shorter than `monitors`; a 1024 pixel width without an entry
        // becomes 256 mm, 4 pixels per mm.
        info.mwidth = i < millimetres.size() ? millimetres[i].x : info.width / 4;
        info.mheight = i < millimetres.size() ? millimetres[i].y : info.height / 4;
        XRRSetMonitor(m_display, root, &info);
        m_monitorNames.push_back(name);
    }
    XSync(m_display, False);
}

void XServer::MovePointer(int x, int y)
{
    // The last argument is a delay, so CurrentTime, which is 0, means at once.
    XTestFakeMotionEvent(m_display, 0, x, y, CurrentTime);
    XSync(m_display, False);
}

void XServer::Button(int button, bool down)
{
    XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XServer::Drag(const std::vector<CPoint>& points)
{
    // `points` must not be empty. A single point makes a press and release in place.
    MovePointer(points.front().x, points.front().y);
    Button(1, true);
    for (std::size_t i = 1; i < points.size(); ++i) {
        MovePointer(points[i].x, points[i].y);
    }
    Button(1, false);
}

void XServer::Click(CPoint p, int button)
{
    MovePointer(p.x, p.y);
    Button(button, true);
    Button(button, false);
}

void XServer::PressKey(const char* keysymName)
{
    // Only this key is pressed, with no modifiers, so a keysym that needs Shift gives the key's
    // unshifted symbol.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}

unsigned long XServer::WindowOf(pid_t pid)
{
    const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are searched, which is where top-level windows sit unless a
    // window manager reparents them.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // Xlib hands back format 32 items as longs, even where a long has 64 bits, hence the cast.
        // A window without the property still returns Success, with no items.
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid)) {
            found = children[i];
        }
        if (data) {
            XFree(data);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

bool XServer::RequestClose(pid_t pid)
{
    const Window window = WindowOf(pid);
    if (!window) {
        return false;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. True from
    // here means the request was sent, not that the program closed.
    XSendEvent(m_display, window, False, NoEventMask, &e);
    XSync(m_display, False);
    return true;
}

bool XServer::DestroyWindowOf(pid_t pid)
{
    const Window window = WindowOf(pid);
    if (!window) {
        return false;
    }
    XDestroyWindow(m_display, window);
    XSync(m_display, False);
    return true;
}

void XServer::Kill()
{
    // The test's own connection goes first: the X library would end the test
    // process when it next used a connection to a server that is gone.
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    // The guard matters: kill(-1) would signal every process the user may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        WaitChild(m_pid, status, std::chrono::seconds(10));
        // Keeps the destructor, or a second Kill(), from acting on a process number the system may
        // have reused.
        m_pid = -1;
    }
}

Program::Program(const std::string& displayName, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::vector<std::string>& wrapper, const std::string& binary)
    : ChildProgram(false)
{
    int errFd = OpenStderr();
    // A writable array, since mkstemp puts the real name over the X's. A file, unlike a pipe,
    // never fills up and blocks a program whose output is read late.
    char outPath[] = "/tmp/touchtest-stdout-XXXXXX";
    int outFd = mkstemp(outPath);
    m_stdoutPath = outPath;
    m_pid = fork();
    if (m_pid == 0) {
        // These changes happen after the fork, so the test's own environment is untouched. An
        // empty name runs the program with no X display at all.
        if (displayName.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", displayName.c_str(), 1);
        }
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        dup2(errFd, 2);
        dup2(outFd, 1);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            // _exit skips the exit handlers and buffered output the child copied from the test
            // process.
            _exit(126);
        }
        // With wrapper {"wine"} and argument "--calibrate" the words are wine, the binary,
        // --calibrate; without a wrapper the binary comes first.
        std::vector<std::string> words = wrapper;
        words.push_back(binary.empty() ? TOUCHTEST_BINARY : binary);
        words.insert(words.end(), arguments.begin(), arguments.end());
        ExecCommand(words);
    }
    close(errFd);
    close(outFd);
}

Program::~Program()
{
    // Only the name goes; a child still running can keep writing to its open file.
    unlink(m_stdoutPath.c_str());
}

std::string Program::Stdout() const
{
    return testing_support::ReadFile(m_stdoutPath);
}

}  // namespace e2e
