#include "drawing/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace drawing {

namespace {

__extension__ using Int128 = __int128;

long long Clamp(long long v, long long lo, long long hi)
{
    return std::min(std::max(v, lo), hi);
}

long long FloorDiv(Int128 num, long long den)  // den > 0
{
    Int128 q = num / den;
    if ((num % den) != 0 && num < 0) {
        --q;
    }
    return static_cast<long long>(q);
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

void Canvas::Fill(int left, int top, int right, int bottom, std::uint32_t rgb)
{
    if (right <= left || bottom <= top) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = m_surface.Row(y);
        std::fill(row + left, row + right, rgb);
    }
    m_surface.MarkDirty(left, top, right, bottom);
}

void Canvas::FillRect(const RECT& rect, std::uint32_t rgb)
{
    Fill(std::max(rect.left, m_clip.left), std::max(rect.top, m_clip.top), std::min(rect.right, m_clip.right),
         std::min(rect.bottom, m_clip.bottom), rgb);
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
    if (from.y == to.y) {
        // Horizontal: whole spans, the common case of the pattern.
        long long lo = std::min(from.x, to.x);
        long long hi = std::max(from.x, to.x);
        if (wide) {
            --lo;
        } else if (from.x == to.x) {
            return;
        } else if (to.x > from.x) {
            --hi;
        } else {
            ++lo;
        }
        long long top = wide ? static_cast<long long>(from.y) - 1 : from.y;
        long long bottom = static_cast<long long>(from.y) + 1;
        Fill(static_cast<int>(Clamp(lo, m_clip.left, m_clip.right)),
             static_cast<int>(Clamp(top, m_clip.top, m_clip.bottom)),
             static_cast<int>(Clamp(hi + 1, m_clip.left, m_clip.right)),
             static_cast<int>(Clamp(bottom, m_clip.top, m_clip.bottom)), rgb);
        return;
    }
    if (from.x == to.x) {
        long long lo = std::min(from.y, to.y);
        long long hi = std::max(from.y, to.y);
        if (wide) {
            --lo;
        } else if (to.y > from.y) {
            --hi;
        } else {
            ++lo;
        }
        long long left = wide ? static_cast<long long>(from.x) - 1 : from.x;
        long long right = static_cast<long long>(from.x) + 1;
        Fill(static_cast<int>(Clamp(left, m_clip.left, m_clip.right)),
             static_cast<int>(Clamp(lo, m_clip.top, m_clip.bottom)),
             static_cast<int>(Clamp(right, m_clip.left, m_clip.right)),
             static_cast<int>(Clamp(hi + 1, m_clip.top, m_clip.bottom)), rgb);
        return;
    }
    SteppedLine(from, to, penWidth, rgb);
}

// A sloped line. Its pixels are defined in closed form from the endpoint with the
// smaller major coordinate: step i along the major axis (0..n) sits at minor offset
// floor((2 i d + n) / 2n), d being the minor extent. That makes the pixel set the
// same in either direction, and lets the visible steps be found by bisection
// without walking the invisible ones.
void Canvas::SteppedLine(CPoint from, CPoint to, int penWidth, std::uint32_t rgb)
{
    const bool wide = penWidth >= 2;
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);

    CPoint start = from;
    CPoint end = to;
    if ((xMajor && to.x < from.x) || (!xMajor && to.y < from.y)) {
        std::swap(start, end);
    }
    const bool skipEnd = !wide;                 // a 1-pixel line leaves out its last pixel,
    const bool lastIsStart = !(start == from);  // the one at `to`
    auto major = [&](CPoint p) { return static_cast<long long>(xMajor ? p.x : p.y); };
    auto minor = [&](CPoint p) { return static_cast<long long>(xMajor ? p.y : p.x); };
    const long long n = major(end) - major(start);
    const long long d = minor(end) - minor(start);

    // Visible positions of a step: a 2-pixel stamp reaches one pixel up and left.
    const long long grow = wide ? 1 : 0;
    const long long majLo = xMajor ? m_clip.left : m_clip.top;
    const long long majHi = (xMajor ? m_clip.right : m_clip.bottom) - 1 + grow;
    const long long minLo = xMajor ? m_clip.top : m_clip.left;
    const long long minHi = (xMajor ? m_clip.bottom : m_clip.right) - 1 + grow;
    if (majHi < majLo || minHi < minLo) {
        return;
    }

    auto offset = [&](long long i) { return FloorDiv(Int128(2) * i * d + n, 2 * n); };
    long long i0 = std::max(0LL, majLo - major(start));
    long long i1 = std::min(n, majHi - major(start));
    if (i0 > i1) {
        return;
    }
    const long long lo = minLo - minor(start);
    const long long hi = minHi - minor(start);
    const bool minorInside = std::min(0LL, d) >= lo && std::max(0LL, d) <= hi;
    if (minorInside) {
        // The whole minor extent is visible, the common case of a short segment: no search.
    } else if (d >= 0) {
        i0 = std::max(i0, FirstTrue(i0, i1, [&](long long i) { return offset(i) >= lo; }));
        i1 = std::min(i1, FirstTrue(i0, i1, [&](long long i) { return offset(i) > hi; }) - 1);
    } else {
        i0 = std::max(i0, FirstTrue(i0, i1, [&](long long i) { return offset(i) <= hi; }));
        i1 = std::min(i1, FirstTrue(i0, i1, [&](long long i) { return offset(i) < lo; }) - 1);
    }
    if (i0 > i1) {
        return;
    }

    // Walk the visible steps with an exact remainder instead of dividing each time.
    const long long den = 2 * n;
    long long q = offset(i0);
    long long r = static_cast<long long>(Int128(2) * i0 * d + n - Int128(q) * den);
    auto* base = reinterpret_cast<std::uint8_t*>(m_surface.Pixels());
    const int pitch = m_surface.Pitch();
    auto plot = [&](long long px, long long py) {
        if (px >= m_clip.left && px < m_clip.right && py >= m_clip.top && py < m_clip.bottom) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(py) * pitch);
            row[px] = rgb;
        }
    };
    long long bx0 = m_clip.right, by0 = m_clip.bottom, bx1 = m_clip.left, by1 = m_clip.top;
    for (long long i = i0; i <= i1; ++i) {
        const bool isLast = lastIsStart ? i == 0 : i == n;
        if (!(skipEnd && isLast)) {
            long long mj = major(start) + i;
            long long mn = minor(start) + q;
            long long px = xMajor ? mj : mn;
            long long py = xMajor ? mn : mj;
            plot(px, py);
            if (wide) {
                plot(px - 1, py);
                plot(px, py - 1);
                plot(px - 1, py - 1);
            }
            bx0 = std::min(bx0, px - grow);
            by0 = std::min(by0, py - grow);
            bx1 = std::max(bx1, px + 1);
            by1 = std::max(by1, py + 1);
        }
        r += 2 * d;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
    bx0 = std::max<long long>(bx0, m_clip.left);
    by0 = std::max<long long>(by0, m_clip.top);
    bx1 = std::min<long long>(bx1, m_clip.right);
    by1 = std::min<long long>(by1, m_clip.bottom);
    if (bx0 < bx1 && by0 < by1) {
        m_surface.MarkDirty(static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1), static_cast<int>(by1));
    }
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
        std::uint32_t* row = m_surface.Row(static_cast<int>(py));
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
