#include "window/StrokeRules.h"

#include <cstdio>
#include <cstring>

#include "drawing/PatternGeometry.h"

namespace window {

namespace {

bool InColumn(CPoint p, int width)
{
    return static_cast<long long>(p.x) > static_cast<long long>(width) - 135 &&
           static_cast<long long>(p.x) < static_cast<long long>(width) - 65;
}

}  // namespace

bool InQuitBox(CPoint p, int width, int height)
{
    return InColumn(p, width) && static_cast<long long>(p.y) > static_cast<long long>(height) - 120 &&
           static_cast<long long>(p.y) < static_cast<long long>(height) - 80;
}

bool InClearZone(CPoint p, int width, int /*height*/)
{
    return InColumn(p, width) && p.y > 80 && p.y < 120;
}

std::array<char, 64> FormatReadout(const char* label, int value)
{
    std::array<char, 64> text{};
    const int length = std::snprintf(text.data(), text.size(), "%s%d", label, value);
    if (length >= 0 && length < 63) {
        std::memset(text.data() + length, ' ', static_cast<std::size_t>(63 - length));
    }
    return text;
}

CPoint ReadoutXPosition(int width, int height)
{
    return CPoint(drawing::FractionOf(width, 200), drawing::FractionOf(height, 200));
}

CPoint ReadoutYPosition(int width, int height)
{
    return CPoint(drawing::FractionOf(width, 200), drawing::FractionOf(height, 320));
}

}  // namespace window
