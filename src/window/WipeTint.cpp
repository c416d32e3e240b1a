/*
 * Turns wipe input into grid cells to fill. Touch takes one message and returns at most one newly
 * reached cell, while DrawAll repaints the whole tint from m_cells and the check's own coverage
 * together. Both do nothing unless the wipe is due, and both call Follow before they read m_cells.
 */
#include "window/WipeTint.h"

namespace window {

namespace {

// Where the wipe's primary contact (or the mouse, where it stands in) is, on a landing or a move.
std::optional<CPoint> WipingAt(const MSG& msg, const check::Check& check)
{
    if (msg.touch) {
        const bool touching = msg.message == WM_CONTACTDOWN || msg.message == WM_CONTACTUPDATE;
        return touching && msg.contact.primary ? std::optional<CPoint>(msg.contact.pt) : std::nullopt;
    }
    const bool pressed =
        msg.message == WM_LBUTTONDOWN || (msg.message == WM_MOUSEMOVE && (msg.wParam & MK_LBUTTON) != 0);
    return pressed && check.MouseAllowed() ? std::optional<CPoint>(msg.pt) : std::nullopt;
}

}  // namespace

void WipeTint::Follow(const check::Check& check)
{
    const std::optional<double> started = check.Outcomes()[check.Current()].startedMs;
    // A changed start time means another run of the step, so its old cells are dropped. The column
    // test builds the grid even when both times are equal, such as both unset.
    if (started != m_stepStartedMs || m_cells.Columns() == 0) {
        m_cells = health::Coverage(check.GetScreen());
        m_stepStartedMs = started;
    }
}

std::optional<check::Cell> WipeTint::Touch(const MSG& msg, const check::Check& check)
{
    const std::optional<CPoint> at = check.WipeDue() ? WipingAt(msg, check) : std::nullopt;
    if (!at) {
        return std::nullopt;
    }
    Follow(check);
    const measure::Screen& screen = check.GetScreen();
    // Integer scaling from pixel to cell: with 40 columns on 1280 pixels, x = 100 gives 4000 /
    // 1280 = 3.
    const check::Cell cell{at->x * m_cells.Columns() / std::max(screen.width, 1),
                           at->y * m_cells.Rows() / std::max(screen.height, 1)};
    // The point's sign is tested because division truncates towards zero, so x = -5 could pass as
    // column 0. The range tests come first to keep Touched within the grid.
    if (at->x < 0 || at->y < 0 || cell.column >= m_cells.Columns() || cell.row >= m_cells.Rows() ||
        m_cells.Touched(cell.column, cell.row) || check.WipeCoverage().Touched(cell.column, cell.row)) {
        return std::nullopt;
    }
    const measure::Sample sample{static_cast<float>(at->x), static_cast<float>(at->y), 0};
    m_cells.Record({&sample, 1});
    return cell;
}

void WipeTint::DrawAll(CDC& dc, const check::Check& check)
{
    if (!check.WipeDue()) {
        return;
    }
    Follow(check);
    const CBrush tint(kWipeTint);
    for (int row = 0; row < m_cells.Rows(); ++row) {
        for (int column = 0; column < m_cells.Columns(); ++column) {
            if (m_cells.Touched(column, row) || check.WipeCoverage().Touched(column, row)) {
                const RECT rect = CellRect(check, {column, row});
                dc.FillRect(&rect, &tint);
            }
        }
    }
}

RECT WipeTint::CellRect(const check::Check& check, check::Cell cell)
{
    const health::Coverage& grid = check.WipeCoverage();
    const measure::Screen& screen = check.GetScreen();
    const int columns = std::max(grid.Columns(), 1), rows = std::max(grid.Rows(), 1);
    // Each right edge uses the next cell's left-edge formula, so rounding leaves no gaps: 1280
    // pixels in 3 columns split at 426 and 853.
    return RECT{cell.column * screen.width / columns, cell.row * screen.height / rows,
                (cell.column + 1) * screen.width / columns, (cell.row + 1) * screen.height / rows};
}

}  // namespace window
