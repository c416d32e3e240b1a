// The wipe step's live tint: the cells of the step's coverage grid as the
// primary contact (or the mouse, where it stands in) touches them, each filled
// once, when it is first touched, so that a frame costs only its new cells.
// The check counts a stroke's cells once it ends; the tint shows them at once.
#pragma once

#include <optional>

#include "check/Check.h"
#include "drawing/DC.h"
#include "health/Coverage.h"
#include "platform/Types.h"

namespace window {

// The tint's colour: a dark cyan, off the pattern's colours, that the white
// traces and the yellow start marks stand out on.
constexpr COLORREF kWipeTint = RGB(0x00, 0x6E, 0x82);

class WipeTint {
public:
    // The cell `msg` newly touches during the wipe step of `check`, filled
    // on `dc` by the caller; nothing for any other message or a cell touched before.
    std::optional<check::Cell> Touch(const MSG& msg, const check::Check& check);
    // Every cell the step's strokes and the stroke under way touched.
    void DrawAll(CDC& dc, const check::Check& check);
    // A cell's pixels, on the grid of `check`'s screen.
    static RECT CellRect(const check::Check& check, check::Cell cell);

private:
    // The tint follows the step: it starts afresh when the step does.
    void Follow(const check::Check& check);

    health::Coverage m_cells;
    std::optional<double> m_stepStartedMs;
};

}  // namespace window
