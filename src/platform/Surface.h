// The pixels of a window as the drawing code sees them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// One framebuffer of 32-bit pixels 0x00RRGGBB, row after row, `pitch` bytes apart.
// Drawing writes straight into it and reports each rectangle it touched, so
// that a present copies only what changed.
class Surface {
public:
    virtual ~Surface() = default;
    virtual std::uint32_t* Pixels() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Pitch() const = 0;  // bytes from one row to the next
    // A rectangle of pixels changed; edges already clipped to the surface,
    // right and bottom excluded.
    virtual void MarkDirty(int left, int top, int right, int bottom) = 0;

    // The first pixel of row `y`, 0 <= y < Height().
    std::uint32_t* Row(int y)
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(Pixels()) +
                                                static_cast<std::ptrdiff_t>(y) * Pitch());
    }
};

}  // namespace platform
