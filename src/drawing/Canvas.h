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

    // A solid pen line from `from` to `to`; the same pixels in either direction
    // except for the 1-pixel pen's left-out end.
    // Width 1: every pixel of the line but its last; a zero-length line draws nothing.
    // Width 2: a 2 x 2 cap at each end, (x-1..x, y-1..y), and for a sloped line the
    // quadrilateral between them (lines::Quad in LineGeometry.h).
    void Line(CPoint from, CPoint to, int penWidth, std::uint32_t rgb);

    // Outline left..right-1 by top..bottom-1 in the 1-pixel pen's colour, inside in the brush's.
    void Rectangle(const RECT& rect, std::uint32_t pen, std::uint32_t brush);

    // Copies an image of 0xAARRGGBB pixels with its top-left at (x, y);
    // pixels with alpha below 128 leave the canvas unchanged.
    void DrawImage(int x, int y, int width, int height, const std::uint32_t* argb);

private:
    // What of left..right-1 by top..bottom-1 lies inside the clip rectangle, for
    // edges anywhere in the long long range; an empty RECT when nothing does.
    RECT ClipRect(long long left, long long top, long long right, long long bottom) const;
    // Paints ClipRect(...) and returns it; marks nothing dirty.
    RECT Paint(long long left, long long top, long long right, long long bottom, std::uint32_t rgb);
    void MarkDirty(const RECT& rect);  // nothing when empty

    void StraightLine(CPoint from, CPoint to, bool wide, std::uint32_t rgb);
    void SteppedLine(CPoint from, CPoint to, std::uint32_t rgb);
    void WideSlopedLine(CPoint from, CPoint to, std::uint32_t rgb);

    platform::Surface& m_surface;
    RECT m_clip;
};

// 0x00BBGGRR to the surface's 0x00RRGGBB.
constexpr std::uint32_t ToSurfaceColour(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace drawing
