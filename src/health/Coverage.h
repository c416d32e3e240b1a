// Where on the panel samples have landed: a grid of cells of about kCellMm, a
// bit a cell, so that a strip or a spot the panel never reports shows as
// cells never touched.
#pragma once

#include <cstdint>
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

    // Records the cell the sample lands in; a sample off the area records nothing.
    void Record(float x, float y)
    {
        if (x >= 0 && y >= 0) {
            const auto column = static_cast<std::uint32_t>(x * m_columnsPerPx);
            const auto row = static_cast<std::uint32_t>(y * m_rowsPerPx);
            if (column < m_columns && row < m_rows) {
                const std::uint32_t cell = row * m_columns + column;
                m_bits[cell >> 6] |= std::uint64_t{1} << (cell & 63);
            }
        }
    }

    int Columns() const { return static_cast<int>(m_columns); }
    int Rows() const { return static_cast<int>(m_rows); }
    // A cell's width, mm (its height differs by the screen's rounding alone).
    double CellMm() const { return m_cellMm; }
    bool Touched(int column, int row) const;
    int TouchedCount() const;
    int UntouchedCount() const { return Columns() * Rows() - TouchedCount(); }

private:
    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    float m_columnsPerPx = 0;
    float m_rowsPerPx = 0;
    double m_cellMm = kCellMm;
    std::vector<std::uint64_t> m_bits;
};

}  // namespace health
