// What the window shows of the measurements: the rows of the results overlay
// and the label at a finished stroke's end. Pure: text and places only.
#pragma once

#include <string>
#include <vector>

#include "measure/Session.h"
#include "platform/Overlay.h"
#include "platform/Types.h"

namespace window {

// A heading with the screen's size, one row per reference line in the
// pattern's order, then taps, holds, contacts, report rate, edge reach, the
// devices the strokes came from and the session's verdict.
std::vector<platform::OverlayRow> ResultRows(const measure::Session& session);

// The first row of a reference line in ResultRows.
constexpr int kFirstLineRow = 1;

// A stroke's figures in a few words: its target, largest offset, linearity,
// share inside the band and verdict (a tap's offset, a hold's jitter).
std::string StrokeLabel(const measure::StrokeRecord& stroke);

// Where a label of width x height pixels goes for a stroke that ended at `end`:
// below and right of it where there is room, else above or left, always inside
// the area and clear of the quit box. Returns the label's top-left corner.
CPoint LabelPlace(CPoint end, int width, int height, int areaWidth, int areaHeight);

// Pixels between a stroke's end and its label.
constexpr int kLabelGap = 8;

}  // namespace window
