#include "platform/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

long long Area(const RECT& r)
{
    return (static_cast<long long>(r.right) - r.left) * (static_cast<long long>(r.bottom) - r.top);
}

RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// What merging costs: the pixels the union copies beyond the two rectangles.
long long Waste(const RECT& a, const RECT& b)
{
    return Area(Union(a, b)) - Area(a) - Area(b);
}

}  // namespace

void DirtyRegion::Add(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    RECT r = rect;
    // Merge with every rectangle whose union copies no pixel more than the two
    // apart would: overlapping or adjoining ones, a common case along a stroke.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            if (Waste(m_rects[i], r) <= 0) {
                r = Union(m_rects[i], r);
                m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    m_rects.push_back(r);
    if (m_rects.size() <= kMaxRects) {
        return;
    }
    // Too many: merge the pair whose union wastes least.
    std::size_t bestI = 0, bestJ = 1;
    long long best = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
            long long w = Waste(m_rects[i], m_rects[j]);
            if (w < best) {
                best = w;
                bestI = i;
                bestJ = j;
            }
        }
    }
    m_rects[bestI] = Union(m_rects[bestI], m_rects[bestJ]);
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

}  // namespace platform
