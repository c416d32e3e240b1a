// SDL events pushed into the real queue, as SDL itself would queue them.
#pragma once

#include <SDL.h>

namespace testing_support {

inline void PushKey(SDL_Keycode key)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// A button press or release; `touch` marks the mouse events SDL makes of touches.
inline void PushButton(Uint32 window, bool down, int x, int y, bool touch = false, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.which = touch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

inline void PushMotion(Uint32 window, int x, int y, bool touch = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.which = touch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// A finger event at a fraction of the window's size less one pixel, as SDL reports touches.
inline void PushFinger(Uint32 window, Uint32 type, float x, float y, SDL_FingerID finger = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1.0f;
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
