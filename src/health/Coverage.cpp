#include "health/Coverage.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace health {

namespace {

// Cells of about kCellMm along a side, at least `least` and at most one a pixel.
std::uint32_t CellsAlong(int pixels, double mmPerPixel, int least)
{
    const double cells = std::round(pixels * mmPerPixel / kCellMm);
    return static_cast<std::uint32_t>(std::clamp(cells, static_cast<double>(least), static_cast<double>(std::max(pixels, least))));
}

}  // namespace

// The fewest cells follow the screen: more columns than rows on a landscape
// screen, more rows on a portrait one.
Coverage::Coverage(const measure::Screen& screen)
{
    if (screen.width <= 0 || screen.height <= 0) {
        return;
    }
    const bool landscape = screen.width >= screen.height;
    m_columns = CellsAlong(screen.width, screen.size.MmPerPixelX(), landscape ? kMinCellsLong : kMinCellsShort);
    m_rows = CellsAlong(screen.height, screen.size.MmPerPixelY(), landscape ? kMinCellsShort : kMinCellsLong);
    m_columnsPerPx = static_cast<float>(m_columns) / static_cast<float>(screen.width);
    m_rowsPerPx = static_cast<float>(m_rows) / static_cast<float>(screen.height);
    m_cellMm = screen.width * screen.size.MmPerPixelX() / m_columns;
    m_bits.assign((static_cast<std::size_t>(m_columns) * m_rows + 63) / 64, 0);
}

bool Coverage::Touched(int column, int row) const
{
    if (column < 0 || row < 0 || column >= Columns() || row >= Rows()) {
        return false;
    }
    const std::size_t cell = static_cast<std::size_t>(row) * m_columns + static_cast<std::size_t>(column);
    return (m_bits[cell >> 6] >> (cell & 63) & 1) != 0;
}

int Coverage::TouchedCount() const
{
    int count = 0;
    for (const std::uint64_t word : m_bits) {
        count += std::popcount(word);
    }
    return count;
}

}  // namespace health
