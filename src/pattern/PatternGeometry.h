// Where the test pattern's lines and boxes lie for a screen area of W x H pixels.
// All arithmetic is 32-bit signed, wrapping as such hardware arithmetic does
// rather than overflowing into undefined behaviour, so that any area the
// platform reports gives some answer.
#pragma once

#include <array>

#include "pattern/WrappingArithmetic.h"
#include "platform/Types.h"

namespace pattern {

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

// The tolerances the pattern is drawn with: half-widths of the bands, per mille
// of the area's dimension. The program starts at the first.
constexpr int kToleranceOne = 10;  // 1 %
constexpr int kToleranceHalf = 5;  // 0.5 %

// T * D / 1000, T in per mille, truncating toward zero.
constexpr int ToleranceOffset(int tolerancePerMille, int dimension)
{
    const int product = Mul32(tolerancePerMille, dimension);
    return product / 1000;
}

// The ten white reference lines as data: where each lies and where the
// yellow lines of its band are drawn, exactly the pixels the painting uses.
enum class Axis { Vertical, Horizontal };

struct ReferenceLine {
    Axis axis;
    int code;           // 1/4096 of the width (vertical) or height (horizontal); 2048 for the middle
    int percentTenths;  // the line's nominal place, tenths of a percent: 50, 275, 500, 725 or 950
    int position;       // client pixels: the column (vertical) or row (horizontal) drawn white
    int bandLow;        // the yellow column or row before it, pixels
    int bandHigh;       // the yellow column or row after it, pixels
};

constexpr int kReferenceLineCount = 10;
constexpr int kMiddleCode = 2048;
// The codes in the order the lines lie, first to last, and their nominal places.
constexpr int kOrderedCodes[5] = {kNearEdgeCode, kNearInnerCode, kMiddleCode, kFarInnerCode, kFarEdgeCode};
constexpr int kOrderedPercentTenths[5] = {50, 275, 500, 725, 950};

// The middle line is half the dimension by shift, the others their fraction.
constexpr int LinePosition(int dimension, int code)
{
    return code == kMiddleCode ? dimension >> 1 : FractionOf(dimension, code);
}

// The lines for a W x H area and a tolerance in per mille: vertical ones left
// to right, then horizontal ones top to bottom.
constexpr std::array<ReferenceLine, kReferenceLineCount> ReferenceLines(int width, int height, int tolerancePerMille)
{
    std::array<ReferenceLine, kReferenceLineCount> lines{};
    const int tW = ToleranceOffset(tolerancePerMille, width);
    const int tH = ToleranceOffset(tolerancePerMille, height);
    for (int i = 0; i < 5; ++i) {
        const int x = LinePosition(width, kOrderedCodes[i]);
        const int y = LinePosition(height, kOrderedCodes[i]);
        lines[i] =
            ReferenceLine{Axis::Vertical, kOrderedCodes[i], kOrderedPercentTenths[i], x, Sub32(x, tW), Add32(x, tW)};
        lines[i + 5] =
            ReferenceLine{Axis::Horizontal, kOrderedCodes[i], kOrderedPercentTenths[i], y, Sub32(y, tH), Add32(y, tH)};
    }
    return lines;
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

}  // namespace pattern
