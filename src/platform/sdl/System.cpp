// Bringing SDL up and down for the program.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/NativeWindow.h"
#include "platform/Text.h"
#include "platform/sdl/X11.h"

namespace platform::sdl {
int KeepEvent(void*, SDL_Event* event);
}

namespace {

bool IsSet(const char* value)
{
    return value && *value;
}

bool IsMemoryDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

namespace platform {

bool InitWindowSystem(std::string& error)
{
    // The window surface is presented through shared memory: a small update then
    // costs the same at any screen size, where a texture would redraw it all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // On Wayland the window is full screen and borderless: it needs no
    // decorations drawn by the client, nor the library that draws them.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    // A full-screen test window stays up when another screen takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Touches arrive as contacts, from SDL's finger events alone: SDL's mouse made
    // of touches follows whichever finger lands while the one it followed is up,
    // and would draw a touch a second time. Nor is the mouse to pose as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Ctrl+C and SIGTERM end the program as a close request does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // SDL falls back to drawing into memory when it finds no display, which
    // would show nothing and look like success; that happens only on request.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool explicitDriver = requested && *requested;
    const bool x11 = IsSet(std::getenv("DISPLAY")), wayland = IsSet(std::getenv("WAYLAND_DISPLAY"));
    if (!explicitDriver && !x11 && !wayland) {
        // No desktop session: only the console's own display is left to try.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    } else if (!explicitDriver && !wayland) {
        // Only X: a failed connection is then reported once, by the program,
        // not again by the Wayland library SDL would try next.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The program takes no text input: spare the X library parsing the locale's
    // table of compose sequences when its input method opens (a third of start-up).
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    StartLoadingFonts();
    sdl::IgnoreXErrors();
    // Only video: joystick and sensor subsystems would wake the loop every millisecond.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to show the test pattern on (") + SDL_GetError() + ")";
        FinishLoadingFonts();
        return false;
    }
    if (!explicitDriver && IsMemoryDriver(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        error = "no display to show the test pattern on";
        FinishLoadingFonts();
        return false;
    }
    // Key presses arrive as keys, not as text for an input method.
    SDL_StopTextInput();
    SDL_SetEventFilter(sdl::KeepEvent, nullptr);
    return true;
}

void QuitWindowSystem()
{
    FinishLoadingFonts();
    sdl::CloseX11();
    SDL_Quit();
}

}  // namespace platform
