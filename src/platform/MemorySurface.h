// A surface held in ordinary memory: for drawing without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "platform/Types.h"

namespace platform {

class MemorySurface final : public Surface {
public:
    // Neither size may be negative, as the cast would turn it into a huge count. Casting before
    // multiplying keeps the product out of int range limits.
    MemorySurface(int width, int height, std::uint32_t fill = 0)
        : m_width(width),
          m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }

    std::uint32_t* Pixels() override { return m_pixels.data(); }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    // In bytes, with no padding between rows: a width of 100 gives 400.
    int Pitch() const override { return m_width * 4; }
    void MarkDirty(int left, int top, int right, int bottom) override { m_dirty.push_back({left, top, right, bottom}); }

    std::uint32_t At(int x, int y) const
    {
        // Row-major and unchecked, so x and y must lie inside the surface. With a width of 10, (3,
        // 2) is element 23.
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
    }
    const std::vector<std::uint32_t>& AllPixels() const { return m_pixels; }
    // Every rectangle marked dirty, in order.
    const std::vector<RECT>& Dirty() const { return m_dirty; }

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
    std::vector<RECT> m_dirty;
};

}  // namespace platform
