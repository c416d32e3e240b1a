// The pixel geometry of the canvas's sloped lines, as plain functions of their
// end points and the clip rectangle: which steps of a 1-pixel line are visible,
// and the rows of the quadrilateral of a 2-pixel line. All of it is exact for
// end points anywhere in the int range, and costs in proportion to what is visible.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/Types.h"

namespace drawing::lines {

__extension__ using Int128 = __int128;

inline long long FloorDiv(Int128 num, long long den)  // den > 0
{
    if (num == static_cast<long long>(num)) {
        // The common case, in one 64-bit division instead of two 128-bit ones.
        const long long n = static_cast<long long>(num);
        const long long q = n / den;
        return (n % den != 0 && n < 0) ? q - 1 : q;
    }
    Int128 q = num / den;
    if ((num % den) != 0 && num < 0) {
        --q;
    }
    return static_cast<long long>(q);
}

inline long long CeilDiv(Int128 num, long long den)  // den > 0
{
    return -FloorDiv(-num, den);
}

// Smallest i in [lo, hi] with pred(i) true, for a predicate that is false and then
// true along [lo, hi]; hi + 1 when it is never true.
template <typename Pred>
long long FirstTrue(long long lo, long long hi, Pred pred)
{
    long long end = hi + 1;
    while (lo < end) {
        long long mid = lo + (end - lo) / 2;
        if (pred(mid)) {
            end = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// A sloped line seen along its major axis, from the end with the smaller major
// coordinate. Step i (0..n) sits at minor offset floor((2 i d + n) / 2n): the same
// pixels in either direction, in closed form, so that the visible steps can be
// found by bisection without walking the invisible ones.
struct Steps {
    bool xMajor = true;
    long long major0 = 0, minor0 = 0;  // the start
    long long n = 1;                   // major extent, > 0
    long long d = 0;                   // minor extent, either sign, |d| <= n
    long long leftOut = 0;             // the step at `to`, which the 1-pixel pen leaves out

    long long Offset(long long i) const { return FloorDiv(Int128(2) * i * d + n, 2 * n); }
};

inline Steps StepsOf(CPoint from, CPoint to)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    Steps s;
    s.xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long along = s.xMajor ? dx : dy;
    const bool reversed = along < 0;
    const CPoint start = reversed ? to : from;
    s.major0 = s.xMajor ? start.x : start.y;
    s.minor0 = s.xMajor ? start.y : start.x;
    s.n = std::llabs(along);
    s.d = (reversed ? -1 : 1) * (s.xMajor ? dy : dx);
    s.leftOut = reversed ? 0 : s.n;
    return s;
}

// The steps whose pixels lie inside `clip`, as [first, last]; first > last when none.
inline std::pair<long long, long long> VisibleSteps(const Steps& s, const RECT& clip)
{
    const long long first = std::max(0LL, (s.xMajor ? clip.left : clip.top) - s.major0);
    const long long last = std::min(s.n, (s.xMajor ? clip.right : clip.bottom) - 1 - s.major0);
    const long long lo = (s.xMajor ? clip.top : clip.left) - s.minor0;
    const long long hi = (s.xMajor ? clip.bottom : clip.right) - 1 - s.minor0;
    if (first > last || hi < lo) {
        return {1, 0};
    }
    if (std::min(0LL, s.d) >= lo && std::max(0LL, s.d) <= hi) {
        return {first, last};  // the whole minor extent is visible, the common case of a short segment
    }
    // The offsets rise (or fall) with i: find where they enter and leave lo..hi.
    const bool rising = s.d >= 0;
    const long long enter =
        FirstTrue(first, last, [&](long long i) { return rising ? s.Offset(i) >= lo : s.Offset(i) <= hi; });
    const long long leave =
        FirstTrue(enter, last, [&](long long i) { return rising ? s.Offset(i) > hi : s.Offset(i) < lo; });
    return {enter, leave - 1};
}

// Steps::Offset(i) for i, i + 1, ... with an exact remainder, (2 i d + n) = q 2n + r,
// instead of a division at each step.
class OffsetWalk {
public:
    OffsetWalk(const Steps& s, long long i)
        : m_q(s.Offset(i)),
          m_r(static_cast<long long>(Int128(2) * i * s.d + s.n - Int128(m_q) * 2 * s.n)),
          m_step(2 * s.d),
          m_den(2 * s.n)
    {
    }

    long long Offset() const { return m_q; }

    void Next()
    {
        m_r += m_step;  // |m_step| <= m_den, so one correction suffices
        if (m_r >= m_den) {
            m_r -= m_den;
            ++m_q;
        } else if (m_r < 0) {
            m_r += m_den;
            --m_q;
        }
    }

private:
    long long m_q, m_r;  // 0 <= m_r < m_den
    long long m_step, m_den;
};

// The box around steps first..last, whose offsets run from offsetFirst to offsetLast.
inline RECT StepsBox(const Steps& s, long long first, long long last, long long offsetFirst, long long offsetLast)
{
    const int majorLo = static_cast<int>(s.major0 + first), majorHi = static_cast<int>(s.major0 + last + 1);
    const int minorLo = static_cast<int>(s.minor0 + std::min(offsetFirst, offsetLast));
    const int minorHi = static_cast<int>(s.minor0 + std::max(offsetFirst, offsetLast) + 1);
    return s.xMajor ? RECT{majorLo, minorLo, majorHi, minorHi} : RECT{minorLo, majorLo, minorHi, majorHi};
}

// The direction of a line, (ex, ey) with ey > 0, and what one row's change does
// to its crossing: `column` more, less `lack` / ey, with 0 <= lack < ey.
struct Slope {
    long long ex, ey;
    long long column, lack;
};

inline Slope SlopeOf(long long ex, long long ey)  // ey != 0
{
    if (ey < 0) {
        ex = -ex;
        ey = -ey;
    }
    const long long column = CeilDiv(ex, ey);
    return Slope{ex, ey, column, column * ey - ex};
}

// Where a straight line crosses one row after another, as the first pixel column
// whose integer point lies on or to the right of it. Exact for any int coordinates:
// one division to start, then an exact remainder from row to row.
class RowCrossing {
public:
    // The line through (x, y) along `slope`, from row `row` on.
    RowCrossing(long long x, long long y, const Slope& slope, long long row) : m_slope(slope)
    {
        const Int128 num = Int128(slope.ex) * (row - y);
        const long long steps = CeilDiv(num, slope.ey);
        m_column = x + steps;
        m_lack = static_cast<long long>(Int128(steps) * slope.ey - num);
    }

    long long Column() const { return m_column; }

    void Next()
    {
        m_column += m_slope.column;
        m_lack += m_slope.lack;
        if (m_lack >= m_slope.ey) {
            m_lack -= m_slope.ey;
            --m_column;
        }
    }

private:
    const Slope& m_slope;
    long long m_column, m_lack;  // the exact crossing is m_column - m_lack / ey
};

// The quadrilateral between a sloped 2-pixel line's end caps: the segment moved
// by the pen's half-width (1 pixel) to either side, each offset rounded to whole
// pixels. Along x the offsets are round(|dy| / L) and round(|dy| / L + 1/2), along
// y round(|dx| / L) and round(|dx| / L + 1/2), L being the segment's length; the
// side toward +x takes the second of each. For a sloped segment the second is
// always 1, and round(|dy| / L) is 1 exactly when 4 dy^2 > L^2, i.e. 3 dy^2 > dx^2.
struct Quad {
    long long x0, y0, x1, y1;  // the segment, x0 != x1 and y0 != y1
    long long ux, uy;          // the offset of the side toward +x
    long long vx, vy;          // the offset of the other side

    long long Top() const { return std::min(y0, y1) + std::min(uy, vy); }
    long long Bottom() const { return std::max(y0, y1) + std::max(uy, vy); }
};

inline Quad QuadBetweenCaps(CPoint from, CPoint to)
{
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const long long steepX = Int128(3) * dy * dy > Int128(dx) * dx ? 1 : 0;
    const long long steepY = Int128(3) * dx * dx > Int128(dy) * dy ? 1 : 0;
    // Falling to the right (in rows that grow downward), the +x side is also the upper one.
    const long long up = (dx > 0) == (dy > 0) ? -1 : 1;
    return Quad{from.x, from.y, to.x, to.y, 1, up, -steepX, -up * steepY};
}

// Calls span(y, left, right) for each row of the quad inside `clip` with the
// pixels whose integer points lie inside it, left and top edges included and
// right excluded: left..right-1, already clipped and not empty.
template <typename Span>
void ForEachSpan(const Quad& q, const RECT& clip, Span span)
{
    const long long top = std::max<long long>(q.Top(), clip.top);
    const long long bottom = std::min<long long>(q.Bottom(), clip.bottom);
    if (top >= bottom) {
        return;
    }
    // Two sides along the segment, two ends along (wx, wy) through its end points.
    const long long dx = q.x1 - q.x0, dy = q.y1 - q.y0;
    const long long wx = q.vx - q.ux, wy = q.vy - q.uy;
    const Slope side = SlopeOf(dx, dy), end = SlopeOf(wx, wy);
    RowCrossing sideLeft(q.x0 + q.vx, q.y0 + q.vy, side, top);
    RowCrossing sideRight(q.x0 + q.ux, q.y0 + q.uy, side, top);
    RowCrossing end0(q.x0 + q.ux, q.y0 + q.uy, end, top);
    RowCrossing end1(q.x1 + q.ux, q.y1 + q.uy, end, top);
    // Along a row, the end through (x1, y1) lies dx - dy wx / wy to the right of the other.
    const bool end1Right = (wy > 0) == (dx * wy - dy * wx > 0);
    RowCrossing& endLeft = end1Right ? end0 : end1;
    RowCrossing& endRight = end1Right ? end1 : end0;
    for (long long y = top; y < bottom; ++y) {
        const long long left = std::max({sideLeft.Column(), endLeft.Column(), static_cast<long long>(clip.left)});
        const long long right = std::min({sideRight.Column(), endRight.Column(), static_cast<long long>(clip.right)});
        if (left < right) {
            span(y, left, right);
        }
        sideLeft.Next();
        sideRight.Next();
        endLeft.Next();
        endRight.Next();
    }
}

}  // namespace drawing::lines
