#include "drawing/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "drawing/LineGeometry.h"

namespace drawing {

namespace {

// The surface's rows, looked up once per operation rather than once per pixel.
class Rows {
public:
    explicit Rows(platform::Surface& surface)
        : m_base(reinterpret_cast<std::uint8_t*>(surface.Pixels())), m_pitch(surface.Pitch())
    {
    }

    std::uint32_t* operator[](long long y) const  // y inside the surface
    {
        return reinterpret_cast<std::uint32_t*>(m_base + static_cast<std::ptrdiff_t>(y) * m_pitch);
    }

private:
    std::uint8_t* m_base;
    std::ptrdiff_t m_pitch;  // bytes
};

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

// Fills a rectangle already clipped to the surface. A wide one fills its first
// row and copies that to the others: the C library copies with the widest stores
// the machine has, where a fill loop's speed hangs on how the compiler laid it out.
void PaintRect(const Rows& rows, const RECT& r, std::uint32_t rgb)
{
    constexpr int kCopyWidth = 32;  // pixels; about where copying a row starts to beat filling it
    if (CRect(r).IsRectEmpty()) {
        return;
    }
    std::uint32_t* first = rows[r.top] + r.left;
    std::fill(first, rows[r.top] + r.right, rgb);
    const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * sizeof(std::uint32_t);
    for (int y = r.top + 1; y < r.bottom; ++y) {
        if (r.right - r.left >= kCopyWidth) {
            std::memcpy(rows[y] + r.left, first, bytes);
        } else {
            std::fill(rows[y] + r.left, rows[y] + r.right, rgb);
        }
    }
}

// Sets step i of `s` at minor offset `offset`, unless it is the step the 1-pixel pen leaves out.
void Plot(const Rows& rows, const lines::Steps& s, long long i, long long offset, std::uint32_t rgb)
{
    if (i == s.leftOut) {
        return;
    }
    const long long major = s.major0 + i, minor = s.minor0 + offset;
    (s.xMajor ? rows[minor][major] : rows[major][minor]) = rgb;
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

RECT Canvas::ClipRect(long long left, long long top, long long right, long long bottom) const
{
    const RECT r{static_cast<int>(std::clamp<long long>(left, m_clip.left, m_clip.right)),
                 static_cast<int>(std::clamp<long long>(top, m_clip.top, m_clip.bottom)),
                 static_cast<int>(std::clamp<long long>(right, m_clip.left, m_clip.right)),
                 static_cast<int>(std::clamp<long long>(bottom, m_clip.top, m_clip.bottom))};
    return CRect(r).IsRectEmpty() ? RECT{} : r;
}

RECT Canvas::Paint(long long left, long long top, long long right, long long bottom, std::uint32_t rgb)
{
    const RECT r = ClipRect(left, top, right, bottom);
    if (!CRect(r).IsRectEmpty()) {
        PaintRect(Rows(m_surface), r, rgb);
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

// A sloped 1-pixel line: the steps of lines::Steps that fall inside the clip rectangle.
void Canvas::SteppedLine(CPoint from, CPoint to, std::uint32_t rgb)
{
    const lines::Steps s = lines::StepsOf(from, to);
    const auto [first, last] = lines::VisibleSteps(s, m_clip);
    if (first > last) {
        return;
    }
    const Rows rows(m_surface);
    lines::OffsetWalk walk(s, first);
    const long long offsetFirst = walk.Offset();
    for (long long i = first; i < last; ++i, walk.Next()) {
        Plot(rows, s, i, walk.Offset(), rgb);
    }
    Plot(rows, s, last, walk.Offset(), rgb);
    MarkDirty(lines::StepsBox(s, first, last, offsetFirst, walk.Offset()));
}

// A sloped 2-pixel line: its two caps and the quadrilateral between them.
void Canvas::WideSlopedLine(CPoint from, CPoint to, std::uint32_t rgb)
{
    const Rows rows(m_surface);
    const RECT capFrom = ClipRect(from.x - 1LL, from.y - 1LL, from.x + 1LL, from.y + 1LL);
    const RECT capTo = ClipRect(to.x - 1LL, to.y - 1LL, to.x + 1LL, to.y + 1LL);
    PaintRect(rows, capFrom, rgb);
    PaintRect(rows, capTo, rgb);
    long long top = m_clip.bottom, bottom = m_clip.top, left = m_clip.right, right = m_clip.left;
    lines::ForEachSpan(lines::QuadBetweenCaps(from, to), m_clip,
                       [&](long long y, long long spanLeft, long long spanRight) {
                           std::fill(rows[y] + spanLeft, rows[y] + spanRight, rgb);
                           top = std::min(top, y);
                           bottom = y + 1;
                           left = std::min(left, spanLeft);
                           right = std::max(right, spanRight);
                       });
    const RECT quad{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    MarkDirty(Union(Union(capFrom, capTo), quad));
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
    const Rows rows(m_surface);
    for (long long py = top; py < bottom; ++py) {
        std::uint32_t* row = rows[py];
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
