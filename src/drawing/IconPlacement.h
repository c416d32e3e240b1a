// Where a minimised window draws its icon in its client area.
#pragma once

#include "pattern/WrappingArithmetic.h"
#include "platform/Types.h"

namespace drawing {

// Centred, rounding up, in signed division that truncates toward zero; client
// pixels, right and bottom edges of the client rectangle excluded.
constexpr CPoint MinimisedIconOrigin(const RECT& client, int iconWidth, int iconHeight)
{
    using pattern::Add32;
    using pattern::Sub32;
    const int width = Sub32(client.right, client.left);
    const int height = Sub32(client.bottom, client.top);
    return CPoint(Add32(Sub32(width, iconWidth), 1) / 2, Add32(Sub32(height, iconHeight), 1) / 2);
}

}  // namespace drawing
