#include "window/StrokeRules.h"

#include <cstdio>
#include <cstring>

#include "drawing/PatternGeometry.h"

namespace window {

namespace {

// Strictly between `from` pixels and `to` pixels before `end`, in 64 bits.
bool Between(int at, int end, int from, int to)
{
    const long long value = at;
    return value > static_cast<long long>(end) - from && value < static_cast<long long>(end) - to;
}

bool InColumn(CPoint p, int width)
{
    return Between(p.x, width, drawing::kQuitBoxLeftInset, drawing::kQuitBoxRightInset);
}

}  // namespace

bool InQuitBox(CPoint p, int width, int height)
{
    return InColumn(p, width) && Between(p.y, height, drawing::kQuitBoxTopInset, drawing::kQuitBoxBottomInset);
}

bool InClearZone(CPoint p, int width, int /*height*/)
{
    return InColumn(p, width) && p.y > drawing::kClearZoneTop && p.y < drawing::kClearZoneBottom;
}

ReadoutText FormatReadout(const char* label, int value)
{
    ReadoutText text{};
    const int spaceTo = static_cast<int>(text.size()) - 1;  // the last character stays zero
    const int length = std::snprintf(text.data(), text.size(), "%s%d", label, value);
    if (length >= 0 && length < spaceTo) {
        std::memset(text.data() + length, ' ', static_cast<std::size_t>(spaceTo - length));
    }
    return text;
}

CPoint ReadoutXPosition(int width, int height)
{
    return CPoint(drawing::FractionOf(width, kReadoutLeftCode), drawing::FractionOf(height, kReadoutXTopCode));
}

CPoint ReadoutYPosition(int width, int height)
{
    return CPoint(drawing::FractionOf(width, kReadoutLeftCode), drawing::FractionOf(height, kReadoutYTopCode));
}

}  // namespace window
