#include "platform/sdl/X11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/App.h"
#include "platform/sdl/System.h"

namespace platform::sdl {

namespace {

Display* g_display = nullptr;  // the screen layer's own connection, for queries
int g_randrEventBase = -1;     // RandR's first event number on SDL's connection
::Window g_window = 0;         // the test window, as SDL's connection names it

// Requests on a window that is going away fail harmlessly: SDL wakes its own
// event wait by sending an event to the window on a second connection, and the
// server may take the window's destruction first; a monitor can be removed
// under the window. Xlib's default handler would end the process with status 1.
int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Any of the process's connections to the X server broke: the server ended,
// or dropped the program. The X library ends the process with status 1 when
// this returns, and no X call may be made from here; the program's end path
// saves the results without one and never returns.
int EndOnLostConnection(Display*)
{
    EndForLostDisplay();
}

}  // namespace

void IgnoreXErrors()
{
    XSetErrorHandler(IgnoreXError);
}

void EndOnLostX11Connection()
{
    XSetIOErrorHandler(EndOnLostConnection);
}

void OpenX11()
{
    if (!OnX11()) {
        return;
    }
    if (!g_display) {
        g_display = XOpenDisplay(nullptr);
    }
}

void CloseX11()
{
    if (g_display) {
        XCloseDisplay(g_display);
        g_display = nullptr;
    }
    g_randrEventBase = -1;
    g_window = 0;
}

Display* X11Connection()
{
    return g_display;
}

bool ReadX11Monitors(std::vector<ScreenInfo>& screens)
{
    if (!g_display) {
        return false;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(g_display, &eventBase, &errorBase) || !XRRQueryVersion(g_display, &major, &minor) ||
        major < 1 || (major == 1 && minor < 5)) {
        return false;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(g_display, DefaultRootWindow(g_display), True, &count);
    if (!monitors) {
        return false;
    }
    screens.clear();
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        ScreenInfo info;
        info.area = RECT{m.x, m.y, m.x + m.width, m.y + m.height};
        info.widthMm = m.mwidth;
        info.heightMm = m.mheight;
        if (char* name = XGetAtomName(g_display, m.name)) {
            info.name = name;
            XFree(name);
        }
        screens.push_back(info);
    }
    XRRFreeMonitors(monitors);
    return true;
}

void WatchDisplayChanges(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Display* display = info.info.x11.display;
    g_window = info.info.x11.window;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &g_randrEventBase, &errorBase)) {
        g_randrEventBase = -1;
    }
    const ::Window root = DefaultRootWindow(display);
    // Added to what SDL selected on the root, which a plain selection would replace.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes)) {
        XSelectInput(display, root, attributes.your_event_mask | StructureNotifyMask);
    }
    if (g_randrEventBase >= 0) {
        XRRSelectInput(display, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    // Only the events SDL does not turn into its own, and only those below, are
    // wanted; the filter in the event layer drops the rest at once.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsWindowDestroyed(const SDL_SysWMmsg& msg)
{
    return msg.subsystem == SDL_SYSWM_X11 && g_window != 0 && msg.msg.x11.event.type == DestroyNotify &&
           msg.msg.x11.event.xdestroywindow.window == g_window;
}

bool IsDisplayChange(const SDL_SysWMmsg& msg)
{
    if (msg.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& e = msg.msg.x11.event;
    if (e.type == ConfigureNotify) {
        return e.xconfigure.window == DefaultRootWindow(e.xconfigure.display);
    }
    return g_randrEventBase >= 0 &&
           (e.type == g_randrEventBase + RRScreenChangeNotify || e.type == g_randrEventBase + RRNotify);
}

}  // namespace platform::sdl
