// SDL events as SDL itself would make them: built for a translator to read, or
// pushed into the real queue.
#pragma once

#include <SDL.h>

namespace testing_support {

// A key pressed; `repeat` marks the presses the keyboard repeats while the key is held.
inline SDL_Event KeyEvent(SDL_Keycode key, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A button press or release; `which` is SDL_TOUCH_MOUSEID on the mouse events SDL makes of touches.
inline SDL_Event ButtonEvent(bool down, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The pointer moved with the buttons of `state` (SDL_BUTTON_LMASK, ...) held.
inline SDL_Event MotionEvent(int x, int y, Uint32 state, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A finger event at a fraction of the window's size less one pixel, as SDL reports touches.
inline SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
    return e;
}

inline void PushKey(SDL_Keycode key)
{
    SDL_Event e = KeyEvent(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A button press or release; `touch` marks the mouse events SDL makes of touches.
inline void PushButton(Uint32 window, bool down, int x, int y, bool touch = false, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e = ButtonEvent(down, button, x, y, 1, touch ? SDL_TOUCH_MOUSEID : 0);
    e.button.windowID = window;
    SDL_PushEvent(&e);
}

inline void PushMotion(Uint32 window, int x, int y, bool touch = false)
{
    SDL_Event e = MotionEvent(x, y, SDL_BUTTON_LMASK, touch ? SDL_TOUCH_MOUSEID : 0);
    e.motion.windowID = window;
    SDL_PushEvent(&e);
}

inline void PushFinger(Uint32 window, Uint32 type, float x, float y, SDL_FingerID finger = 1)
{
    SDL_Event e = FingerEvent(type, finger, x, y);
    e.tfinger.windowID = window;
    SDL_PushEvent(&e);
}

inline void PushWakeUp()
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

}  // namespace testing_support
