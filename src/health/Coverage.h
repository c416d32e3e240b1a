// Where on the panel samples have landed: a grid of cells of about kCellMm, a
// bit a cell, so that a strip or a spot the panel never reports shows as
// cells never touched.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "measure/Stroke.h"

namespace health {

constexpr double kCellMm = 5.0;
// The fewest cells across the screen's longer side and its shorter one.
constexpr int kMinCellsLong = 16;
constexpr int kMinCellsShort = 9;

class Coverage {
public:
    Coverage() = default;
    // A grid over the screen's client area, every cell untouched.
    explicit Coverage(const measure::Screen& screen);

    // Records the cells a stroke's samples landed in; a sample off the area
    // records nothing. Once a stroke, over samples a few to a cell: a cell is
    // marked when the samples enter it.
    void Record(std::span<const measure::Sample> samples);

    int Columns() const { return static_cast<int>(m_columns); }
    int Rows() const { return static_cast<int>(m_rows); }
    // A cell's width, mm (its height differs by the screen's rounding alone).
    double CellMm() const { return m_cellMm; }
    bool Touched(int column, int row) const;
    // The column and the row a pixel's samples land in, as Record finds them;
    // -1 or Columns()/Rows() and beyond for a pixel off the area.
    int ColumnAt(int xPx) const { return CellAt(xPx, m_columnsPerPx); }
    int RowAt(int yPx) const { return CellAt(yPx, m_rowsPerPx); }
    int TouchedCount() const;
    int UntouchedCount() const { return Columns() * Rows() - TouchedCount(); }

private:
    static constexpr std::uint32_t kOff = ~std::uint32_t{0};
    // Record's own arithmetic: a place one cell before the area counts from 0 and lands at -1.
    static int CellAt(int px, float cellsPerPx)
    {
        return static_cast<std::int32_t>(static_cast<float>(px) * cellsPerPx + 1.0f) - 1;
    }
    void MarkChanges(const std::uint32_t* cells, std::size_t count, std::uint32_t& last);
    void MarkEach(const std::uint32_t* cells, std::size_t count, std::uint32_t& last);
    // Marks a cell; the cell past the last is a sample off the area, and marks nothing.
    void Mark(std::uint32_t cell)
    {
        if (cell < m_columns * m_rows) {
            m_bits[cell >> 6] |= std::uint64_t{1} << (cell & 63);
        }
    }

    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    float m_columnsPerPx = 0;
    float m_rowsPerPx = 0;
    double m_cellMm = kCellMm;
    std::vector<std::uint64_t> m_bits;
};

}  // namespace health
