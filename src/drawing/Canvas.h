// Raster operations on a surface, with the pixel rules of the drawing interface
// the program was written for. Every operation is clipped to the canvas's clip
// rectangle before it is rasterised, so coordinates anywhere in the int range
// cost no more than coordinates on the screen.
#pragma once

#include <cstdint>

#include "platform/Surface.h"
#include "platform/Types.h"

namespace drawing {

class Canvas {
public:
    // `clip` is in surface pixels, right and bottom excluded; it is cut to the surface.
    Canvas(platform::Surface& surface, const RECT& clip);
    explicit Canvas(platform::Surface& surface);

    platform::Surface& Surface() { return m_surface; }
    const RECT& Clip() const { return m_clip; }

    // Fills left..right-1 by top..bottom-1. Colours here are 0x00RRGGBB.
    void FillRect(const RECT& rect, std::uint32_t rgb);

    // A solid pen line from `from` to `to`.
    // Width 1: every pixel of the line but its last; a zero-length line draws nothing.
    // Width 2: each pixel of the line, both ends included, widened to the 2 x 2 block
    // that has it as its bottom-right pixel; the same pixels in either direction.
    void Line(CPoint from, CPoint to, int penWidth, std::uint32_t rgb);

    // Outline left..right-1 by top..bottom-1 in the 1-pixel pen's colour, inside in the brush's.
    void Rectangle(const RECT& rect, std::uint32_t pen, std::uint32_t brush);

    // Copies an image of 0xAARRGGBB pixels with its top-left at (x, y);
    // pixels with alpha below 128 leave the canvas unchanged.
    void DrawImage(int x, int y, int width, int height, const std::uint32_t* argb);

private:
    void Fill(int left, int top, int right, int bottom, std::uint32_t rgb);  // already clipped
    void SteppedLine(CPoint from, CPoint to, int penWidth, std::uint32_t rgb);

    platform::Surface& m_surface;
    RECT m_clip;
};

// 0x00BBGGRR to the surface's 0x00RRGGBB.
constexpr std::uint32_t ToSurfaceColour(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace drawing
