#include "drawing/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace drawing {

namespace {

__extension__ using Int128 = __int128;

long long FloorDiv(Int128 num, long long den)  // den > 0
{
    Int128 q = num / den;
    if ((num % den) != 0 && num < 0) {
        --q;
    }
    return static_cast<long long>(q);
}

long long CeilDiv(Int128 num, long long den)  // den > 0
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

// The smallest rectangle holding both; an empty one adds nothing.
RECT Union(const RECT& a, const RECT& b)
{
    if (CRect(a).IsRectEmpty()) {
        return b;
    }
    if (CRect(b).IsRectEmpty()) {
        return a;
    }
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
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

Steps StepsOf(CPoint from, CPoint to)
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
std::pair<long long, long long> VisibleSteps(const Steps& s, const RECT& clip)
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

// Where a straight line crosses one row after another, as the first pixel column
// whose integer point lies on or to the right of it. Exact for any int coordinates:
// one division to start, then an exact remainder from row to row.
class RowCrossing {
public:
    // The line through (x, y) along (ex, ey), ey != 0, from row `row` on.
    RowCrossing(long long x, long long y, long long ex, long long ey, long long row)
    {
        if (ey < 0) {
            ex = -ex;
            ey = -ey;
        }
        const Int128 num = Int128(ex) * (row - y);
        const long long steps = CeilDiv(num, ey);
        m_den = ey;
        m_column = x + steps;
        m_lack = static_cast<long long>(Int128(steps) * ey - num);
        m_stepColumn = CeilDiv(ex, ey);
        m_stepLack = m_stepColumn * ey - ex;
    }

    long long Column() const { return m_column; }

    void Next()
    {
        m_column += m_stepColumn;
        m_lack += m_stepLack;
        if (m_lack >= m_den) {
            m_lack -= m_den;
            --m_column;
        }
    }

private:
    // The exact crossing is m_column - m_lack / m_den, 0 <= m_lack < m_den.
    long long m_column, m_lack, m_den;
    long long m_stepColumn, m_stepLack;  // the same for one row's change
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

Quad QuadBetweenCaps(CPoint from, CPoint to)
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
    RowCrossing sideLeft(q.x0 + q.vx, q.y0 + q.vy, dx, dy, top);
    RowCrossing sideRight(q.x0 + q.ux, q.y0 + q.uy, dx, dy, top);
    RowCrossing end0(q.x0 + q.ux, q.y0 + q.uy, wx, wy, top);
    RowCrossing end1(q.x1 + q.ux, q.y1 + q.uy, wx, wy, top);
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

}  // namespace

Canvas::Canvas(platform::Surface& surface, const RECT& clip) : m_surface(surface)
{
    m_clip.left = std::max(clip.left, 0);
    m_clip.top = std::max(clip.top, 0);
    m_clip.right = std::min(clip.right, surface.Width());
    m_clip.bottom = std::min(clip.bottom, surface.Height());
    if (m_clip.right < m_clip.left) {
        m_clip.right = m_clip.left;
    }
    if (m_clip.bottom < m_clip.top) {
        m_clip.bottom = m_clip.top;
    }
}

Canvas::Canvas(platform::Surface& surface) : Canvas(surface, RECT{0, 0, surface.Width(), surface.Height()}) {}

std::uint32_t* Canvas::Row(long long y)
{
    auto* base = reinterpret_cast<std::uint8_t*>(m_surface.Pixels());
    return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * m_surface.Pitch());
}

RECT Canvas::Paint(long long left, long long top, long long right, long long bottom, std::uint32_t rgb)
{
    const RECT r{static_cast<int>(std::clamp<long long>(left, m_clip.left, m_clip.right)),
                 static_cast<int>(std::clamp<long long>(top, m_clip.top, m_clip.bottom)),
                 static_cast<int>(std::clamp<long long>(right, m_clip.left, m_clip.right)),
                 static_cast<int>(std::clamp<long long>(bottom, m_clip.top, m_clip.bottom))};
    if (CRect(r).IsRectEmpty()) {
        return RECT{};
    }
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(Row(y) + r.left, Row(y) + r.right, rgb);
    }
    return r;
}

void Canvas::MarkDirty(const RECT& r)
{
    if (!CRect(r).IsRectEmpty()) {
        m_surface.MarkDirty(r.left, r.top, r.right, r.bottom);
    }
}

void Canvas::FillRect(const RECT& rect, std::uint32_t rgb)
{
    MarkDirty(Paint(rect.left, rect.top, rect.right, rect.bottom, rgb));
}

void Canvas::Rectangle(const RECT& rect, std::uint32_t pen, std::uint32_t brush)
{
    RECT r = rect;
    if (r.right < r.left) {
        std::swap(r.left, r.right);
    }
    if (r.bottom < r.top) {
        std::swap(r.top, r.bottom);
    }
    FillRect(r, pen);
    if (static_cast<long long>(r.right) - r.left > 2 && static_cast<long long>(r.bottom) - r.top > 2) {
        FillRect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, brush);
    }
}

void Canvas::Line(CPoint from, CPoint to, int penWidth, std::uint32_t rgb)
{
    const bool wide = penWidth >= 2;
    if (from.x == to.x || from.y == to.y) {
        StraightLine(from, to, wide, rgb);
    } else if (wide) {
        WideSlopedLine(from, to, rgb);
    } else {
        SteppedLine(from, to, rgb);
    }
}

// Horizontal and vertical lines are whole spans, the common case of the pattern.
void Canvas::StraightLine(CPoint from, CPoint to, bool wide, std::uint32_t rgb)
{
    const bool horizontal = from.y == to.y;
    const long long a = horizontal ? from.x : from.y;  // along the line
    const long long b = horizontal ? to.x : to.y;
    long long lo = std::min(a, b), end = std::max(a, b) + 1;  // lo..end-1
    if (wide) {
        --lo;  // the round cap reaches a pixel back at the low end
    } else if (a == b) {
        return;
    } else if (b > a) {
        --end;  // the 1-pixel pen leaves out the pixel at `to`
    } else {
        ++lo;
    }
    const long long across = horizontal ? from.y : from.x;
    const long long near = wide ? across - 1 : across;
    if (horizontal) {
        MarkDirty(Paint(lo, near, end, across + 1, rgb));
    } else {
        MarkDirty(Paint(near, lo, across + 1, end, rgb));
    }
}

// A sloped 1-pixel line: the steps of `Steps` that fall inside the clip rectangle.
void Canvas::SteppedLine(CPoint from, CPoint to, std::uint32_t rgb)
{
    const Steps s = StepsOf(from, to);
    const auto [first, last] = VisibleSteps(s, m_clip);
    if (first > last) {
        return;
    }
    // Walk with an exact remainder, (2 i d + n) = q * 2n + r, instead of dividing each time.
    const long long den = 2 * s.n;
    const long long qFirst = s.Offset(first);
    long long q = qFirst;
    long long r = static_cast<long long>(Int128(2) * first * s.d + s.n - Int128(q) * den);
    for (long long i = first;; ++i) {
        if (i != s.leftOut) {
            const long long major = s.major0 + i, minor = s.minor0 + q;
            (s.xMajor ? Row(minor)[major] : Row(major)[minor]) = rgb;
        }
        if (i == last) {
            break;
        }
        r += 2 * s.d;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
    const long long minorLo = s.minor0 + std::min(qFirst, q), minorHi = s.minor0 + std::max(qFirst, q) + 1;
    const long long majorLo = s.major0 + first, majorHi = s.major0 + last + 1;
    MarkDirty(s.xMajor ? RECT{static_cast<int>(majorLo), static_cast<int>(minorLo), static_cast<int>(majorHi),
                              static_cast<int>(minorHi)}
                       : RECT{static_cast<int>(minorLo), static_cast<int>(majorLo), static_cast<int>(minorHi),
                              static_cast<int>(majorHi)});
}

// A sloped 2-pixel line: its two caps and the quadrilateral between them.
void Canvas::WideSlopedLine(CPoint from, CPoint to, std::uint32_t rgb)
{
    RECT painted = Union(Paint(from.x - 1LL, from.y - 1LL, from.x + 1LL, from.y + 1LL, rgb),
                         Paint(to.x - 1LL, to.y - 1LL, to.x + 1LL, to.y + 1LL, rgb));
    ForEachSpan(QuadBetweenCaps(from, to), m_clip, [&](long long y, long long left, long long right) {
        std::fill(Row(y) + left, Row(y) + right, rgb);
        painted = Union(painted, RECT{static_cast<int>(left), static_cast<int>(y), static_cast<int>(right),
                                      static_cast<int>(y + 1)});
    });
    MarkDirty(painted);
}

void Canvas::DrawImage(int x, int y, int width, int height, const std::uint32_t* argb)
{
    const long long left = std::max<long long>(x, m_clip.left);
    const long long top = std::max<long long>(y, m_clip.top);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, m_clip.right);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, m_clip.bottom);
    if (left >= right || top >= bottom) {
        return;
    }
    for (long long py = top; py < bottom; ++py) {
        std::uint32_t* row = Row(py);
        const std::uint32_t* src = argb + (py - y) * width;
        for (long long px = left; px < right; ++px) {
            std::uint32_t p = src[px - x];
            if ((p >> 24) >= 128) {
                row[px] = p & 0xFFFFFF;
            }
        }
    }
    m_surface.MarkDirty(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                        static_cast<int>(bottom));
}

}  // namespace drawing
