// Bringing SDL up and down for the program.
#include "platform/sdl/System.h"

#include <SDL.h>

#include <signal.h>

#include <cstring>

#include "platform/Environment.h"
#include "platform/NativeWindow.h"
#include "platform/Text.h"
#include "platform/sdl/Events.h"
#include "platform/sdl/X11.h"

namespace {

bool IsSet(const char* value)
{
    return value && *value;
}

bool IsVideoDriver(const char* name)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}

void SetHints()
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
}

// SDL falls back to drawing into memory when it finds no display, which
// would show nothing and look like success; that happens only on request.
// Returns whether the user asked for a driver.
bool ChooseVideoDriver()
{
    const bool explicitDriver = IsSet(SDL_GetHint(SDL_HINT_VIDEODRIVER));
    const bool x11 = IsSet(platform::EnvironmentVariable("DISPLAY"));
    const bool wayland = IsSet(platform::EnvironmentVariable("WAYLAND_DISPLAY"));
    if (!explicitDriver && !x11 && !wayland) {
        // No desktop session: only the console's own display is left to try.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    } else if (!explicitDriver && !wayland) {
        // Only X: a failed connection is then reported once, by the program,
        // not again by the Wayland library SDL would try next.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    return explicitDriver;
}

bool StartVideo(bool explicitDriver, std::string& error)
{
    // Only video: joystick and sensor subsystems would wake the loop every millisecond.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to show the test pattern on (") + SDL_GetError() + ")";
        return false;
    }
    if (!explicitDriver && (IsVideoDriver("offscreen") || IsVideoDriver("dummy"))) {
        SDL_Quit();
        error = "no display to show the test pattern on";
        return false;
    }
    return true;
}

// The first signal that asked the program to end, kept for the report, and
// SDL's own handlers, which ask the loop to quit.
volatile sig_atomic_t g_endingSignal = 0;
struct sigaction g_sdlInterrupt {};
struct sigaction g_sdlTerminate {};

void KeepEndingSignal(int number)
{
    if (g_endingSignal == 0) {
        g_endingSignal = number;
    }
}

void OnEndingSignal(int number)
{
    KeepEndingSignal(number);
    const struct sigaction& sdl = number == SIGINT ? g_sdlInterrupt : g_sdlTerminate;
    sdl.sa_handler(number);
}

// Ctrl+C and SIGTERM still reach SDL's handler, after the signal is kept;
// a signal SDL left alone (one the program was started to ignore) stays so.
void KeepEndingSignals()
{
    for (const int number : {SIGINT, SIGTERM}) {
        struct sigaction& sdl = number == SIGINT ? g_sdlInterrupt : g_sdlTerminate;
        if (sigaction(number, nullptr, &sdl) != 0 || (sdl.sa_flags & SA_SIGINFO) != 0 ||
            sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action = sdl;
        action.sa_handler = OnEndingSignal;
        sigaction(number, &action, nullptr);
    }
}

// SDL's handlers back in place, for SDL to take down as it set them up.
void GiveBackEndingSignals()
{
    for (const int number : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        if (sigaction(number, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
            now.sa_handler == OnEndingSignal) {
            sigaction(number, number == SIGINT ? &g_sdlInterrupt : &g_sdlTerminate, nullptr);
        }
    }
}

// A closed terminal or an ended login session (SIGHUP) ends the program as
// SIGTERM does: raised from here, SIGTERM reaches SDL's own handler, which asks
// the loop to quit, and wakes the loop's wait as any signal does.
void OnHangUp(int)
{
    KeepEndingSignal(SIGHUP);
    raise(SIGTERM);
}

// Where the program was started to ignore hang-ups (nohup), it goes on ignoring them.
void EndOnHangUp()
{
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnHangUp;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

namespace platform {

bool InitWindowSystem(std::string& error)
{
    SetHints();
    const bool explicitDriver = ChooseVideoDriver();
    // The program takes no text input: spare the X library parsing the locale's
    // table of compose sequences when its input method opens (a third of start-up).
    SetEnvironmentDefault("XCOMPOSEFILE", "/dev/null");
    // Fonts load on a thread of their own while SDL starts, so this comes first.
    StartLoadingFonts();
    sdl::IgnoreXErrors();
    if (!StartVideo(explicitDriver, error)) {
        FinishLoadingFonts();
        return false;
    }
    sdl::EndOnLostX11Connection();
    KeepEndingSignals();
    EndOnHangUp();
    // Key presses arrive as keys, not as text for an input method.
    SDL_StopTextInput();
    SDL_SetEventFilter(sdl::KeepEvent, nullptr);
    sdl::CountInputEvents();
    return true;
}

int EndingSignal()
{
    return g_endingSignal;
}

void QuitWindowSystem()
{
    FinishLoadingFonts();
    sdl::CloseX11();
    GiveBackEndingSignals();
    SDL_Quit();
}

}  // namespace platform

namespace platform::sdl {

bool OnX11()
{
    return IsVideoDriver("x11");
}

bool OnWayland()
{
    return IsVideoDriver("wayland");
}

}  // namespace platform::sdl
