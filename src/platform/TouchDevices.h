// The touch devices the window system knows, and the matrix that places each
// one on the desktop where the X server does that.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace platform {

// A device's "Coordinate Transformation Matrix": 3 x 3, row after row. It takes
// a position as fractions of the device's range, (x, y, 1), to fractions of the
// desktop; the identity spreads the device over the whole desktop.
using TouchMatrix = std::array<double, 9>;

// Who decides which screen a touch device drives.
enum class TouchMapper {
    kXServer,     // an X server of its own: the device's matrix
    kCompositor,  // a Wayland compositor, seen natively or through XWayland
    kSystem,      // the system itself, as Windows does with its tablet settings
    kUnknown,     // neither can be told (no display, a console)
};

// A matrix element as the X server holds it, a float: beyond a float's range it
// is the largest float of its sign, where a plain conversion is undefined.
inline float ToFloat(double value)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    return value > kLargest    ? std::numeric_limits<float>::max()
           : value < -kLargest ? -std::numeric_limits<float>::max()
                               : static_cast<float>(value);
}

struct TouchDevice {
    std::int64_t id = 0;  // the X input device id on X11, SDL's touch id elsewhere
    std::string name;
    bool direct = true;                 // a screen's panel; false for a pad that moves a pointer
    std::optional<TouchMatrix> matrix;  // none where the device has no such property
};

struct TouchDeviceList {
    TouchMapper mapper = TouchMapper::kUnknown;
    std::vector<TouchDevice> devices;
    RECT desktop;  // the area the matrix's fractions are of: the X root window
};

// Every touch device, after the window system is up.
TouchDeviceList ListTouchDevices();

// The name of the touch device a contact came from (CONTACT::device); empty
// when no device of that id is known. Each device's name is looked for once and
// kept, found or not, for as long as the program runs.
std::string TouchDeviceName(std::int64_t device);

// Any X input device's matrix, touch or not; none without the property or an
// X server. Writing sets it for this X session and reads it back: false when the
// server did not take it.
std::optional<TouchMatrix> ReadTouchMatrix(std::int64_t device);
bool WriteTouchMatrix(std::int64_t device, const TouchMatrix& matrix);

// How a screen's picture is turned, as RandR says it: a rotation counter-clockwise
// and reflections, applied to the picture and so to the panel on top of it.
struct ScreenTurn {
    int degrees = 0;  // 0, 90, 180 or 270
    bool reflectX = false;
    bool reflectY = false;
};
// The turn of the screen `index` (as ListScreens counts); none turned where unknown.
ScreenTurn GetScreenTurn(std::size_t index);

}  // namespace platform
