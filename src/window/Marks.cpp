#include "window/Marks.h"

#include "pattern/WrappingArithmetic.h"
#include "window/Colours.h"
#include "window/ResourceIds.h"

namespace window {

namespace {

using pattern::Add32;
using pattern::Sub32;

constexpr int kCrossArm = 5;    // pixels from the centre to either end of a line
constexpr int kTraceWidth = 2;  // pixels, of the crosses and the traces between points

// A cross of two 2-pixel lines, one across and one down, centred on the point.
void Cross(CDC& dc, CPoint p, COLORREF colour)
{
    CPen pen(PS_SOLID, kTraceWidth, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(Sub32(p.x, kCrossArm), p.y);
    dc.LineTo(Add32(p.x, kCrossArm), p.y);
    dc.MoveTo(p.x, Sub32(p.y, kCrossArm));
    dc.LineTo(p.x, Add32(p.y, kCrossArm));
}

// A 2 x 2 dot whose bottom-right pixel is the point.
void Dot(CDC& dc, CPoint p, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    dc.SelectObject(&pen);
    dc.Rectangle(Sub32(p.x, 1), Sub32(p.y, 1), Add32(p.x, 1), Add32(p.y, 1));
}

void Segment(CDC& dc, CPoint from, CPoint to, COLORREF colour)
{
    CPen pen(PS_SOLID, kTraceWidth, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(from);
    dc.LineTo(to);
}

}  // namespace

void DrawStartMark(CDC& dc, CPoint p, BYTE mode)
{
    if (mode == MODE_POINT) {
        Dot(dc, p, kYellow);
    } else {
        Cross(dc, p, kYellow);
    }
}

void DrawTraceMark(CDC& dc, CPoint last, CPoint p, BYTE mode, COLORREF colour)
{
    if (mode == MODE_POINT) {
        Dot(dc, p, colour);
    } else {
        Segment(dc, last, p, colour);
    }
}

void DrawEndMark(CDC& dc, CPoint last, CPoint p, BYTE mode, COLORREF colour)
{
    if (mode == MODE_POINT) {
        Dot(dc, p, kRed);
    } else {
        Segment(dc, last, p, colour);
        Cross(dc, p, kRed);
    }
}

void DrawDoubleClickMark(CDC& dc, CPoint p)
{
    Cross(dc, p, kRed);
}

void DrawStuckRing(CDC& dc, CPoint p, COLORREF colour)
{
    // The corners cut at 5 of 12 pixels make the ring's sides about equal.
    constexpr int kR = kStuckRingRadius, kC = 5;
    constexpr int kCorners[][2] = {{-kC, -kR}, {kC, -kR}, {kR, -kC},  {kR, kC},  {kC, kR},
                                   {-kC, kR},  {-kR, kC}, {-kR, -kC}, {-kC, -kR}};
    CPen pen(PS_SOLID, kTraceWidth, colour);
    dc.SelectObject(&pen);
    dc.MoveTo(Add32(p.x, kCorners[0][0]), Add32(p.y, kCorners[0][1]));
    for (const auto& corner : kCorners) {
        dc.LineTo(Add32(p.x, corner[0]), Add32(p.y, corner[1]));
    }
}

}  // namespace window
