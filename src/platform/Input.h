// What the window system says of the input behind the messages: its clock and
// the names of its touch devices.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds since the window system came up, early in the program's start:
// the clock CONTACT::time counts on.
double MillisecondsSinceStart();

// The name of the touch device with the id CONTACT::device carries, or
// "touch <id>" when the window system knows no name for it.
std::string TouchDeviceName(std::int64_t device);

}  // namespace platform
