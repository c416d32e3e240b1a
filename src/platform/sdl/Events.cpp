// The one place where an SDL event becomes a message for the program.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/Wnd.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/X11.h"

namespace platform::sdl {

namespace {

WPARAM VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<WPARAM>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<WPARAM>('0' + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 0x70 + static_cast<WPARAM>(key - SDLK_F1);
    }
    switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_APPLICATION:
    case SDLK_MENU: return VK_APPS;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// Buttons held and modifier keys, as pointer messages carry them.
WPARAM PointerFlags(Uint32 buttons)
{
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) {
        flags |= MK_LBUTTON;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        flags |= MK_RBUTTON;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        flags |= MK_MBUTTON;
    }
    if (buttons & SDL_BUTTON_X1MASK) {
        flags |= MK_XBUTTON1;
    }
    if (buttons & SDL_BUTTON_X2MASK) {
        flags |= MK_XBUTTON2;
    }
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) {
        flags |= MK_SHIFT;
    }
    if (mods & KMOD_CTRL) {
        flags |= MK_CONTROL;
    }
    return flags;
}

// Button state after a button event. SDL's own state is the latest, not the
// event's, so it is kept here from the stream of events.
Uint32 g_buttons = 0;

bool Button(const SDL_MouseButtonEvent& e, MSG& msg)
{
    const Uint32 mask = SDL_BUTTON(e.button);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    g_buttons = down ? (g_buttons | mask) : (g_buttons & ~mask);
    msg.wParam = PointerFlags(g_buttons);
    msg.pt = CPoint(e.x, e.y);
    msg.touch = e.which == SDL_TOUCH_MOUSEID;
    switch (e.button) {
    case SDL_BUTTON_LEFT:
        // The second press of a double click arrives as a double click instead.
        msg.message = down ? (e.clicks % 2 == 0 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        return true;
    case SDL_BUTTON_RIGHT: msg.message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; return true;
    default: return false;
    }
}

bool WindowEvent(const SDL_WindowEvent& e, SdlWindow& window, MSG& msg)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: window.PresentAll(); return false;
    case SDL_WINDOWEVENT_MOVED: window.Moved(); return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        window.SurfaceLost();
        msg.message = WM_SIZE;
        return true;
    case SDL_WINDOWEVENT_CLOSE: msg.message = WM_CLOSE; return true;
    default: return false;
    }
}

}  // namespace

bool TranslateEvent(const SDL_Event& event, SdlWindow& window, MSG& msg)
{
    msg = MSG{};
    switch (event.type) {
    case SDL_QUIT: msg.message = WM_CLOSE; return true;
    case SDL_WINDOWEVENT: return event.window.windowID == window.Id() && WindowEvent(event.window, window, msg);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        msg.message = event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = VirtualKey(event.key.keysym.sym);
        msg.lParam = static_cast<LPARAM>(1 | (event.key.keysym.scancode << 16) | (event.key.repeat ? 1 << 30 : 0));
        return msg.wParam != 0;
    case SDL_MOUSEMOTION:
        g_buttons = event.motion.state;
        msg.message = WM_MOUSEMOVE;
        msg.wParam = PointerFlags(g_buttons);
        msg.pt = CPoint(event.motion.x, event.motion.y);
        msg.touch = event.motion.which == SDL_TOUCH_MOUSEID;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return Button(event.button, msg);
    case SDL_DISPLAYEVENT: msg.message = WM_DISPLAYCHANGE; return true;
    case SDL_SYSWMEVENT: msg.message = WM_DISPLAYCHANGE; return IsDisplayChange(*event.syswm.msg);
    default: return false;
    }
}

}  // namespace platform::sdl

namespace platform::sdl {

}  // namespace platform::sdl

short GetKeyState(int virtualKey)
{
    const SDL_Keymod mods = SDL_GetModState();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT: down = (mods & KMOD_SHIFT) != 0; break;
    case VK_CONTROL: down = (mods & KMOD_CTRL) != 0; break;
    case VK_MENU: down = (mods & KMOD_ALT) != 0; break;
    default: break;
    }
    return down ? static_cast<short>(-128) : 0;
}

namespace platform::sdl {

// Runs as each event is queued: the raw window-system events are wanted only
// for display changes, and every other one would wake the loop for nothing.
int KeepEvent(void*, SDL_Event* event)
{
    return event->type != SDL_SYSWMEVENT || IsDisplayChange(*event->syswm.msg);
}

}  // namespace platform::sdl
