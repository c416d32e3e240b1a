// The test window's four colours.
#pragma once

#include "platform/Types.h"

namespace window {

constexpr COLORREF kDarkGreen = RGB(0x00, 0x57, 0x00);  // the field, and behind the readout
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);      // reference lines, the quit box, traces, the readout
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0x00);     // tolerance lines, the quit box's outline, start marks
constexpr COLORREF kRed = RGB(0xFF, 0x00, 0x00);        // end marks

}  // namespace window
