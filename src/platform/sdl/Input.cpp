#include "platform/Input.h"

#include <SDL.h>

namespace platform {

double MillisecondsSinceStart()
{
    return static_cast<double>(SDL_GetTicks64());
}

}  // namespace platform
