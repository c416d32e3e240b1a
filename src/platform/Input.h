// The input behind the messages: the clock it is timed on, how many contacts
// are followed at once, and which keys are held.
#pragma once

#include <cstddef>

namespace platform {

// Milliseconds since the window system came up, early in the program's start:
// the clock CONTACT::time counts on.
double MillisecondsSinceStart();

// More contacts at once than any panel reports (SDL has been seen passing 25):
// the ones beyond are neither followed, drawn nor counted.
constexpr std::size_t kMaxContacts = 64;

}  // namespace platform

// Whether a key is held: negative when it is, as the framework reports it.
short GetKeyState(int virtualKey);
