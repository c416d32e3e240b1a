// Drawing a box of a surface without a canvas, and keeping what lay under it:
// for the popup menu and the results overlay, which both cover part of the
// window while they are open and put it back when they close.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Surface.h"
#include "platform/Types.h"

namespace platform {

// `r` inside the surface.
inline RECT Clipped(const Surface& s, const RECT& r)
{
    return RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.Width()), std::min(r.bottom, s.Height())};
}

// Fills what of `r` lies on the surface (right and bottom excluded) and marks it changed.
inline void Fill(Surface& s, const RECT& r, std::uint32_t rgb)
{
    const RECT c = Clipped(s, r);
    if (c.left >= c.right || c.top >= c.bottom) {
        return;
    }
    for (int y = c.top; y < c.bottom; ++y) {
        std::fill(s.Row(y) + c.left, s.Row(y) + c.right, rgb);
    }
    s.MarkDirty(c.left, c.top, c.right, c.bottom);
}

// The pixels of a box of the surface, as they were when it was made.
class SavedPixels {
public:
    SavedPixels(Surface& s, const RECT& r)
        : m_box(Clipped(s, r)),
          m_width(std::max(0, m_box.right - m_box.left)),
          m_height(std::max(0, m_box.bottom - m_box.top)),
          m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height))
    {
        for (int y = 0; y < m_height; ++y) {
            std::memcpy(Kept(y), s.Row(m_box.top + y) + m_box.left, static_cast<std::size_t>(m_width) * 4);
        }
    }

    // Onto the same surface, if it is still as large.
    void Restore(Surface& s)
    {
        if (s.Width() < m_box.right || s.Height() < m_box.bottom) {
            return;
        }
        for (int y = 0; y < m_height; ++y) {
            std::memcpy(s.Row(m_box.top + y) + m_box.left, Kept(y), static_cast<std::size_t>(m_width) * 4);
        }
        s.MarkDirty(m_box.left, m_box.top, m_box.right, m_box.bottom);
    }

private:
    std::uint32_t* Kept(int y) { return m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_width; }

    RECT m_box;
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

}  // namespace platform
