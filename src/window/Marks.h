// The marks a stroke leaves, in either drawing mode: where it begins, its
// trace, where it ends. Every contact's strokes are drawn with these pens.
#pragma once

#include "drawing/DC.h"
#include "platform/Types.h"

namespace window {

// The start mark at p: a yellow cross in line mode, a yellow dot in point mode.
void DrawStartMark(CDC& dc, CPoint p, BYTE mode);
// The trace to p in `colour`: a line from `last` in line mode, a dot at p in point mode.
void DrawTraceMark(CDC& dc, CPoint last, CPoint p, BYTE mode, COLORREF colour);
// The end mark at p: the closing line from `last` in `colour` and a red cross
// in line mode, a red dot in point mode.
void DrawEndMark(CDC& dc, CPoint last, CPoint p, BYTE mode, COLORREF colour);
// A red cross at p in either mode.
void DrawDoubleClickMark(CDC& dc, CPoint p);
// Where a stuck contact sits: an octagonal ring of 2-pixel lines in `colour`
// around p, kStuckRingRadius pixels from p straight up, down, left and right.
void DrawStuckRing(CDC& dc, CPoint p, COLORREF colour);
constexpr int kStuckRingRadius = 12;

}  // namespace window
