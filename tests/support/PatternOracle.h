// What the test pattern should show at each pixel, worked out from the rules
// stated for it, without the program's own geometry code: yellow tolerance
// lines over white reference lines over dark green, then the quit box.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/Pixels.h"

namespace testing_support {

class PatternOracle {
public:
    PatternOracle(int width, int height, int tolerance) : m_w(width), m_h(height)
    {
        const long long tw = static_cast<long long>(tolerance) * width / 1000;
        const long long th = static_cast<long long>(tolerance) * height / 1000;
        const int codes[4] = {205, 3890, 1126, 2969};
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
        for (int k : codes) {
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

    bool InQuitBox(int x, int y) const { return x >= m_w - 135 && x <= m_w - 66 && y >= m_h - 120 && y <= m_h - 81; }

    std::uint32_t At(int x, int y) const
    {
        if (InQuitBox(x, y)) {
            const bool edge = x == m_w - 135 || x == m_w - 66 || y == m_h - 120 || y == m_h - 81;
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
