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

// A place one cell to the left of or above the area counts from 0 and then
// wraps past the last cell, so that one unsigned comparison finds it off.
// Places are the window system's whole pixels, far inside what an int holds
// once scaled to cells (at most one a pixel). The
// cells are found a block of samples at a time, in a loop the compiler makes
// one of vector instructions, and marked where they change.
void Coverage::Record(std::span<const measure::Sample> samples)
{
    constexpr std::size_t kBlock = 256;
    std::uint32_t cells[kBlock];
    std::uint32_t last = kOff;
    const std::uint32_t columns = m_columns, rows = m_rows, offCell = m_columns * m_rows;
    const float columnsPerPx = m_columnsPerPx, rowsPerPx = m_rowsPerPx;
    // A sample far off the screen is held just outside it before it becomes an
    // integer, which a float beyond the integers' range cannot become.
    const float columnLimit = static_cast<float>(columns) + 1.0f, rowLimit = static_cast<float>(rows) + 1.0f;
    const auto cellOf = [](float at, float limit) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::max(0.0f, std::min(at, limit)))) - 1;
    };
    for (std::size_t from = 0; from < samples.size(); from += kBlock) {
        const std::size_t count = std::min(kBlock, samples.size() - from);
        const measure::Sample* block = samples.data() + from;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t column = cellOf(block[i].x * columnsPerPx + 1.0f, columnLimit);
            const std::uint32_t row = cellOf(block[i].y * rowsPerPx + 1.0f, rowLimit);
            cells[i] = ((column < columns) & (row < rows)) ? row * columns + column : offCell;
        }
        MarkChanges(cells, count, last);
    }
}

// The cells where they differ from the one before, sixteen at a time: a run
// of samples in one cell, the common case, costs one vector comparison.
void Coverage::MarkChanges(const std::uint32_t* cells, std::size_t count, std::uint32_t& last)
{
    constexpr std::size_t kRun = 16;
    std::size_t i = 0;
    for (; i + kRun <= count; i += kRun) {
        std::uint32_t differs = 0;
        for (std::size_t k = 0; k < kRun; ++k) {
            differs |= cells[i + k] ^ last;
        }
        if (differs != 0) {
            MarkEach(cells + i, kRun, last);
        }
    }
    MarkEach(cells + i, count - i, last);
}

void Coverage::MarkEach(const std::uint32_t* cells, std::size_t count, std::uint32_t& last)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (cells[i] != last) {
            last = cells[i];
            Mark(last);
        }
    }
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
