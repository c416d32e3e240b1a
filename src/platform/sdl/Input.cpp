/*
 * Answers clock and modifier-key queries from SDL's own state, keeping none here.
 */
#include "platform/Input.h"

#include <SDL.h>

#include "platform/Types.h"

namespace platform {

double MillisecondsSinceStart()
{
    return static_cast<double>(SDL_GetTicks64());
}

}  // namespace platform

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
    // As a short, -128 is 0xFF80: negative and with bit 0x8000 set, so either test sees the key
    // down.
    return down ? static_cast<short>(-128) : 0;
}
