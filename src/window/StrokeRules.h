// The pure rules of stroke tracking: the zones a stroke can end in, and the
// readout's texts (the coordinates and the contact count) and their places.
#pragma once

#include <array>

#include "platform/Types.h"

namespace window {

// Strictly inside the quit box (pattern::QuitBox) of a width x height area: a
// point on any of its four edges is outside. Computed without wrapping, so that
// no area or point is near an edge by overflow.
bool InQuitBox(CPoint p, int width, int height);
// Strictly inside the clear zone, the quit box's columns between the rows
// pattern::kClearZoneTop and pattern::kClearZoneBottom; the zone is not drawn.
bool InClearZone(CPoint p, int width, int height);

// How many characters of a readout text are drawn.
constexpr int kReadoutLength = 30;

// A readout text: `label` (such as "X = ") and the value, then spaces to the
// end of the buffer but one zero, which stays. The trailing spaces, drawn on
// the background, wipe out the tail of a longer earlier value.
using ReadoutText = std::array<char, 64>;
ReadoutText FormatReadout(const char* label, int value);
// The contact count's text, "Contacts: 3 (most 10)", and ", 1 stuck" after it
// while any is stuck, padded as a readout text.
ReadoutText FormatContactCount(int now, int most, int stuck = 0);
// How many characters of the count's line are drawn: a readout's, or more for
// a longer text, or as many as a longer text drawn before it since `wiped`
// (zero after a repaint), so that its trailing spaces wipe that one out.
int ContactCountLength(const ReadoutText& text, int drawnBefore);

// Where the readout texts go, in units of 1/4096 of the area's width (the
// left edge of both) and height (the top of each).
constexpr int kReadoutLeftCode = 200;
constexpr int kReadoutXTopCode = 200;
constexpr int kReadoutYTopCode = 320;
constexpr int kReadoutCountTopCode = 440;  // the contact count's line, as far below Y as Y is below X
CPoint ReadoutXPosition(int width, int height);
CPoint ReadoutYPosition(int width, int height);
CPoint ReadoutCountPosition(int width, int height);

}  // namespace window
