// The test window's colours: the pattern's four, and the coverage view's.
#pragma once

#include "platform/Types.h"

namespace window {

constexpr COLORREF kDarkGreen = RGB(0x00, 0x57, 0x00);  // the field, and behind the readout
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);      // reference lines, the quit box, traces, the readout
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);     // tolerance lines, the quit box's outline, start marks
constexpr COLORREF kRed = RGB(0xFF, 0x00, 0x00);        // end marks

// The coverage view: a touched cell is half its own pixels and half this
// blue, which no pattern colour is near, so the lines stay readable under it.
constexpr COLORREF kCoverageTint = RGB(0x30, 0x60, 0xFF);
// Its marks, each far from the pattern, the tint and one another.
constexpr COLORREF kBreakMark = RGB(0xFF, 0x00, 0xFF);  // magenta: a contact lost while it moved
constexpr COLORREF kGapMark = RGB(0x00, 0xFF, 0xFF);    // cyan: a jump between two samples
constexpr COLORREF kBlipMark = RGB(0xFF, 0x80, 0x00);   // orange: a contact of a moment

}  // namespace window
