// Slow, plainly written references for the canvas's lines, and the reader of the
// measured 2-pixel lines in tests/fixtures. Both are independent of the canvas's
// own rasterising: they test every pixel of the surface against a condition.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace line_reference {

__extension__ using Int128 = __int128;
using PixelSet = std::set<std::pair<long long, long long>>;

// A sloped 1-pixel line: every step of the major axis, unclipped, rounded to the
// nearest minor pixel (halves toward +infinity) from the endpoint with the smaller
// major coordinate, leaving out the pixel at `b`.
inline PixelSet OnePixelLine(CPoint a, CPoint b, int w, int h)
{
    long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    CPoint s = a, e = b;
    if ((xMajor && b.x < a.x) || (!xMajor && b.y < a.y)) {
        std::swap(s, e);
    }
    long long n = xMajor ? e.x - static_cast<long long>(s.x) : e.y - static_cast<long long>(s.y);
    long long d = xMajor ? e.y - static_cast<long long>(s.y) : e.x - static_cast<long long>(s.x);
    PixelSet set;
    for (long long i = 0; i <= n; ++i) {
        long double exact = static_cast<long double>(i) * d / n;
        long long off = static_cast<long long>(std::floor(exact + 0.5L));
        long long px = xMajor ? s.x + i : s.x + off;
        long long py = xMajor ? s.y + off : s.y + i;
        if ((px != b.x || py != b.y) && px >= 0 && px < w && py >= 0 && py < h) {
            set.insert({px, py});
        }
    }
    return set;
}

struct Point {
    long long x, y;
};

// Whether the integer point p lies inside the convex polygon, by the fill rule:
// inside every edge, or on an edge that is a left edge (the inside lies toward +x)
// or a top edge (horizontal, the inside below it).
inline bool InsideConvex(const std::vector<Point>& poly, Point p)
{
    Int128 area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        area += Int128(a.x) * b.y - Int128(b.x) * a.y;
    }
    const int s = area > 0 ? 1 : -1;  // makes the inside positive
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point& a = poly[i];
        const Point& b = poly[(i + 1) % poly.size()];
        const long long ex = b.x - a.x, ey = b.y - a.y;
        const Int128 f = s * (Int128(ex) * (p.y - a.y) - Int128(ey) * (p.x - a.x));
        const bool leftOrTop = -ey * s > 0 || (ey == 0 && ex * s > 0);
        if (f < 0 || (f == 0 && !leftOrTop)) {
            return false;
        }
    }
    return true;
}

// round(a / L + c), halves up, for a >= 0, L = sqrt(l2) >= a and c = 0 or 1/2 (plusHalf):
// the largest n with n - 1/2 - c <= a / L. Exact, since in floating point a line
// within 2^-32 of an axis makes a / L + 1/2 round to 1.5.
inline long long RoundOverLength(long long a, Int128 l2, bool plusHalf)
{
    long long n = 0;
    for (;;) {
        const long long k = 2 * (n + 1) - 1 - (plusHalf ? 1 : 0);  // n + 1 holds when k L <= 2 a
        if (k > 0 && Int128(k) * k * l2 > Int128(4) * a * a) {
            return n;
        }
        ++n;
    }
}

// A sloped 2-pixel line: a 2 x 2 cap (x-1..x, y-1..y) at each end, and the segment
// moved by the pen's half-width to either side, with the offsets rounded to whole
// pixels: along x by round(2|dy|/L / 2) on one side and round((2|dy|/L + 1) / 2) on the
// other, along y likewise with |dx|; the side toward +x takes the second.
inline PixelSet TwoPixelSlopedLine(CPoint a, CPoint b, int w, int h)
{
    const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
    const Int128 l2 = Int128(dx) * dx + Int128(dy) * dy;
    // The signs of the normal (-dy, dx) or its opposite, whichever points toward +x.
    const long long nx = 1;
    const long long ny = (dy < 0 ? 1 : -1) * (dx > 0 ? 1 : -1);
    const Point plus{nx * RoundOverLength(std::llabs(dy), l2, true), ny * RoundOverLength(std::llabs(dx), l2, true)};
    const Point minus{-nx * RoundOverLength(std::llabs(dy), l2, false),
                      -ny * RoundOverLength(std::llabs(dx), l2, false)};
    const std::vector<Point> quad = {{a.x + plus.x, a.y + plus.y},
                                     {b.x + plus.x, b.y + plus.y},
                                     {b.x + minus.x, b.y + minus.y},
                                     {a.x + minus.x, a.y + minus.y}};
    PixelSet set;
    for (long long y = 0; y < h; ++y) {
        for (long long x = 0; x < w; ++x) {
            const bool cap = (x == a.x - 1LL || x == a.x) && (y == a.y - 1LL || y == a.y);
            const bool otherCap = (x == b.x - 1LL || x == b.x) && (y == b.y - 1LL || y == b.y);
            if (cap || otherCap || InsideConvex(quad, {x, y})) {
                set.insert({x, y});
            }
        }
    }
    return set;
}

// One measured line: drawn from (0, 0) to (dx, dy), it sets exactly `pixels`.
struct MeasuredLine {
    int line;  // in the fixture file, from 1
    int dx, dy;
    PixelSet pixels;
};

// Reads "dx dy: x,y x,y ..." lines, skipping '#' comments; empty on a read error.
inline std::vector<MeasuredLine> ReadMeasuredLines(const std::string& path)
{
    std::vector<MeasuredLine> lines;
    std::ifstream in(path);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        MeasuredLine m{number, 0, 0, {}};
        char colon = 0, comma = 0;
        long long x = 0, y = 0;
        if (!(fields >> m.dx >> m.dy >> colon) || colon != ':') {
            return {};
        }
        while (fields >> x >> comma >> y) {
            if (comma != ',') {
                return {};
            }
            m.pixels.insert({x, y});
        }
        lines.push_back(std::move(m));
    }
    return lines;
}

}  // namespace line_reference
