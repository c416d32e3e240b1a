// The rectangles changed since the last present, merged while that saves work.
#pragma once

#include <vector>

#include "platform/Types.h"

namespace platform {

class DirtyRegion {
public:
    // Few enough that a present stays cheap in calls, enough that a stroke's
    // scattered segments are not merged into one box spanning the screen.
    static constexpr std::size_t kMaxRects = 32;

    // Adds a non-empty rectangle (right and bottom excluded).
    void Add(const RECT& rect);
    const std::vector<RECT>& Rects() const { return m_rects; }
    bool Empty() const { return m_rects.empty(); }
    void Clear() { m_rects.clear(); }

private:
    std::vector<RECT> m_rects;
};

}  // namespace platform
