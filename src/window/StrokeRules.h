// The pure rules of stroke tracking: the zones a stroke can end in, and the
// coordinate readout's text and place.
#pragma once

#include <array>

#include "platform/Types.h"

namespace window {

// Inside the quit box: W - 135 < x < W - 65 and H - 120 < y < H - 80; the edges are outside.
bool InQuitBox(CPoint p, int width, int height);
// Inside the clear zone, which is not drawn: W - 135 < x < W - 65 and 80 < y < 120.
bool InClearZone(CPoint p, int width, int height);

// How many characters of a readout text are drawn.
constexpr int kReadoutLength = 30;

// A readout text: `label` (such as "X = ") and the value, then spaces up to 63
// characters, in a zero-filled buffer of 64. The trailing spaces, drawn on the
// background, wipe out the tail of a longer earlier value.
std::array<char, 64> FormatReadout(const char* label, int value);

// Where the two readout texts go: (W * 200 >> 12, H * 200 >> 12) and (W * 200 >> 12, H * 320 >> 12).
CPoint ReadoutXPosition(int width, int height);
CPoint ReadoutYPosition(int width, int height);

}  // namespace window
