// The clock the input behind the messages is timed on.
#pragma once

namespace platform {

// Milliseconds since the window system came up, early in the program's start:
// the clock CONTACT::time counts on.
double MillisecondsSinceStart();

}  // namespace platform
