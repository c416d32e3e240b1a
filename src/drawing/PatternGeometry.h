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

// Where the reference lines other than the middle ones lie: units of 1/4096 of
// the area's width (from its left edge) or height (from its top edge).
constexpr int kNearEdgeCode = 205;    // about 5.0 %
constexpr int kFarEdgeCode = 3890;    // about 95.0 %
constexpr int kNearInnerCode = 1126;  // about 27.5 %
constexpr int kFarInnerCode = 2969;   // about 72.5 %
constexpr int kFractionCodes[4] = {kNearEdgeCode, kFarEdgeCode, kNearInnerCode, kFarInnerCode};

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

// The quit box's edges, in pixels from the right edge of the screen area (left
// and right) and from its bottom edge (top and bottom).
constexpr int kQuitBoxLeftInset = 135;
constexpr int kQuitBoxRightInset = 65;
constexpr int kQuitBoxTopInset = 120;
constexpr int kQuitBoxBottomInset = 80;

// The clear zone, which is not drawn, is the quit box mirrored to the top of
// the area: the same columns, and rows as far from the top (pixels) as the
// box's are from the bottom.
constexpr int kClearZoneTop = kQuitBoxBottomInset;
constexpr int kClearZoneBottom = kQuitBoxTopInset;

// The caption's top centre, in the middle of the quit box: pixels from the
// area's right and bottom edges.
constexpr int kCaptionRightInset = (kQuitBoxLeftInset + kQuitBoxRightInset) / 2;
constexpr int kCaptionBottomInset = (kQuitBoxTopInset + kQuitBoxBottomInset) / 2;

// The quit box as drawn, right and bottom edges excluded.
constexpr RECT QuitBox(int width, int height)
{
    return RECT{Sub32(width, kQuitBoxLeftInset), Sub32(height, kQuitBoxTopInset), Sub32(width, kQuitBoxRightInset),
                Sub32(height, kQuitBoxBottomInset)};
}

// Where the caption's top centre sits.
constexpr CPoint CaptionAnchor(int width, int height)
{
    return CPoint(Sub32(width, kCaptionRightInset), Sub32(height, kCaptionBottomInset));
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
