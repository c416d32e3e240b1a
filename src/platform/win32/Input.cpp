/*
 * Passes clock and key queries to the win32 bridge, a held key reading as negative (-128).
 */
#include "platform/Input.h"

#include "platform/Types.h"
#include "platform/win32/Bridge.h"

namespace platform {

double MillisecondsSinceStart()
{
    return win32::MillisecondsSinceUp();
}

}  // namespace platform

short GetKeyState(int virtualKey)
{
    return platform::win32::KeyHeld(virtualKey) ? static_cast<short>(-128) : 0;
}
