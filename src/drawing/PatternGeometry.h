// Where the test pattern's lines and boxes lie for a screen area of W x H pixels.
// All arithmetic is 32-bit signed, wrapping as such hardware arithmetic does
// rather than overflowing into undefined behaviour, so that any area the
// platform reports gives some answer.
#pragma once

#include <cstdint>

#include "platform/Types.h"

namespace drawing {

constexpr int Mul32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

constexpr int Add32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr int Sub32(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Fraction codes in units of 1/4096: about 5.0 %, 95.0 %, 27.5 % and 72.5 %.
constexpr int kFractionCodes[4] = {205, 3890, 1126, 2969};

// D * k >> 12, the floor of D * k / 4096 for D >= 0.
constexpr int FractionOf(int dimension, int code)
{
    return Mul32(dimension, code) >> 12;
}

// T * D / 1000, T in per mille, truncating toward zero.
constexpr int ToleranceOffset(int tolerancePerMille, int dimension)
{
    const int product = Mul32(tolerancePerMille, dimension);
    return product / 1000;
}

// The quit box as drawn: left W - 135, top H - 120, right W - 65, bottom H - 80.
constexpr RECT QuitBox(int width, int height)
{
    return RECT{Sub32(width, 135), Sub32(height, 120), Sub32(width, 65), Sub32(height, 80)};
}

// Where the caption's top centre sits: (W - 100, H - 100).
constexpr CPoint CaptionAnchor(int width, int height)
{
    return CPoint(Sub32(width, 100), Sub32(height, 100));
}

}  // namespace drawing

namespace drawing {

// Where a minimised window draws its icon: centred, rounding up, in signed
// division that truncates toward zero.
constexpr CPoint MinimisedIconOrigin(const RECT& client, int iconWidth, int iconHeight)
{
    const int width = Sub32(client.right, client.left);
    const int height = Sub32(client.bottom, client.top);
    return CPoint(Add32(Sub32(width, iconWidth), 1) / 2, Add32(Sub32(height, iconHeight), 1) / 2);
}

}  // namespace drawing
