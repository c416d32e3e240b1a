// What the test pattern should show at each pixel, worked out from the rules
// stated for it, without the program's own geometry code: yellow tolerance
// lines over white reference lines over dark green, then the quit box.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"
#include "tests/support/Pixels.h"

namespace testing_support {

// Where the reference lines other than the middle ones lie, in 1/4096 of the
// width from the left or of the height from the top.
constexpr int kLineCodes[4] = {205, 3890, 1126, 2969};

// An area bounded by four edges, in client pixels, without wrapping.
struct Zone {
    long long left, top, right, bottom;

    // Strictly inside: a tap on an edge is outside.
    bool Holds(CPoint p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
    CPoint Centre() const { return CPoint(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)); }
};

// The quit box on a W x H area: drawn as the rectangle (W - 135, H - 120) to
// (W - 65, H - 80), right and bottom edges excluded, outlined in yellow and
// filled white; a tap strictly between those edges ends the program.
inline Zone QuitBoxZone(int width, int height)
{
    return Zone{width - 135LL, height - 120LL, width - 65LL, height - 80LL};
}

// The clear zone, not drawn: the quit box's columns, strictly between rows 80 and 120.
inline Zone ClearZone(int width)
{
    return Zone{width - 135LL, 80, width - 65LL, 120};
}

// The quit box's top-left pixel, yellow once the pattern is shown (a small W or
// H puts it off the area).
inline RECT QuitBoxCorner(int width, int height)
{
    const Zone box = QuitBoxZone(width, height);
    const int x = static_cast<int>(box.left), y = static_cast<int>(box.top);
    return RECT{x, y, x + 1, y + 1};
}

// The white inside of the quit box's outline, right and bottom edges excluded.
inline RECT QuitBoxInside(int width, int height)
{
    const Zone box = QuitBoxZone(width, height);
    return RECT{static_cast<int>(box.left) + 1, static_cast<int>(box.top) + 1, static_cast<int>(box.right) - 1,
                static_cast<int>(box.bottom) - 1};
}

// Where the caption's top centre sits: the middle of the quit box.
inline CPoint CaptionAnchor(int width, int height)
{
    return QuitBoxZone(width, height).Centre();
}

class PatternOracle {
public:
    PatternOracle(int width, int height, int tolerance) : m_w(width), m_h(height)
    {
        const long long tw = static_cast<long long>(tolerance) * width / 1000;
        const long long th = static_cast<long long>(tolerance) * height / 1000;
        m_whiteX.assign(static_cast<std::size_t>(width), false);
        m_whiteY.assign(static_cast<std::size_t>(height), false);
        m_yellowX.assign(static_cast<std::size_t>(width), false);
        m_yellowY.assign(static_cast<std::size_t>(height), false);
        auto mark = [](std::vector<bool>& v, long long at) {
            if (at >= 0 && at < static_cast<long long>(v.size())) {
                v[static_cast<std::size_t>(at)] = true;
            }
        };
        std::vector<long long> xs{width / 2}, ys{height / 2};
        for (int k : kLineCodes) {
            xs.push_back(static_cast<long long>(width) * k / 4096);
            ys.push_back(static_cast<long long>(height) * k / 4096);
        }
        for (long long x : xs) {
            mark(m_whiteX, x);
            mark(m_yellowX, x - tw);
            mark(m_yellowX, x + tw);
        }
        for (long long y : ys) {
            mark(m_whiteY, y);
            mark(m_yellowY, y - th);
            mark(m_yellowY, y + th);
        }
    }

    std::uint32_t At(int x, int y) const
    {
        const Zone box = QuitBoxZone(m_w, m_h);
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
            const bool edge = x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1;
            return edge ? kYellow : kWhite;
        }
        if (m_yellowX[static_cast<std::size_t>(x)] || m_yellowY[static_cast<std::size_t>(y)]) {
            return kYellow;
        }
        if (m_whiteX[static_cast<std::size_t>(x)] || m_whiteY[static_cast<std::size_t>(y)]) {
            return kWhite;
        }
        return kGreen;
    }

private:
    int m_w, m_h;
    std::vector<bool> m_whiteX, m_whiteY, m_yellowX, m_yellowY;
};

}  // namespace testing_support
