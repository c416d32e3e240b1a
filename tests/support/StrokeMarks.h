// Where the program's stroke marks fall, for tests that compare a screen with
// what it should show: its 2-pixel traces and its crosses.
#pragma once

#include <algorithm>

#include "platform/Types.h"

namespace testing_support {

// A 2-pixel line between two points on one row or one column, as the program
// draws its traces and crosses: each end widened to the 2 x 2 block that has it
// as bottom-right pixel, and everything between.
inline bool OnLine(CPoint a, CPoint b, int x, int y)
{
    return x >= std::min(a.x, b.x) - 1 && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) - 1 &&
           y <= std::max(a.y, b.y);
}

// The cross at a stroke's start or end, 5 pixels each way from its centre.
inline bool OnCross(CPoint c, int x, int y)
{
    return OnLine({c.x - 5, c.y}, {c.x + 5, c.y}, x, y) || OnLine({c.x, c.y - 5}, {c.x, c.y + 5}, x, y);
}

}  // namespace testing_support
