// The pixels of a window as the drawing code sees them.
#pragma once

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
};

}  // namespace platform
