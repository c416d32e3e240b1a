#include "platform/Input.h"

#include <SDL.h>

namespace platform {

double MillisecondsSinceStart()
{
    return static_cast<double>(SDL_GetTicks64());
}

std::string TouchDeviceName(std::int64_t device)
{
    const int count = SDL_GetNumTouchDevices();
    for (int i = 0; i < count; ++i) {
        if (SDL_GetTouchDevice(i) != device) {
            continue;
        }
        const char* name = SDL_GetTouchName(i);
        if (name && *name) {
            return name;
        }
        break;
    }
    return "touch " + std::to_string(device);
}

}  // namespace platform
