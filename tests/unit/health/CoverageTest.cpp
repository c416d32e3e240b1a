/*
 * Checks how a screen's size in pixels and millimetres turns into a grid of cells, and which cells
 * recorded samples mark as touched. ScreenOf builds the screen for both tests.
 */
#include "health/Coverage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct GridCase {
    int width;
    int height;
    std::optional<measure::Millimetres> size;  // unknown: 96 pixels per inch
    int columns;
    int rows;
};

measure::Screen ScreenOf(const GridCase& c)
{
    measure::Screen screen;
    screen.width = c.width;
    screen.height = c.height;
    // Without a size the screen keeps its default, which the expected grids treat as 96 pixels per
    // inch.
    if (c.size) {
        screen.size = measure::PhysicalSize::FromMillimetres(*c.size, c.width, c.height);
    }
    return screen;
}

TEST(HealthCoverage, GridHasCellsOfAboutFiveMillimetresAndAtLeastSixteenByNineTurnedWithTheScreen)
{
    // 1920 pixels at 96 per inch are 508 mm, and 508 / 5 = 101.6 rounds to 102 columns. A 40 x 24
    // mm screen would get 8 x 5 cells, so the minimum of 16 x 9 applies, or 9 x 16 in portrait.
    const GridCase cases[] = {
        {1920, 1080, std::nullopt, 102, 57},
        {1920, 1080, measure::Millimetres{344.2, 193.5}, 69, 39},
        {800, 480, std::nullopt, 42, 25},
        {800, 480, measure::Millimetres{154.08, 85.92}, 31, 17},
        {800, 480, measure::Millimetres{40, 24}, 16, 9},
        {480, 800, std::nullopt, 25, 42},
        {480, 800, measure::Millimetres{24, 40}, 9, 16},
        {3840, 2160, std::nullopt, 203, 114},
        {3840, 2160, measure::Millimetres{597.9, 336.3}, 120, 67},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.size ? " known" : " unknown"));
        const health::Coverage grid(ScreenOf(c));
        EXPECT_EQ(grid.Columns(), c.columns);
        EXPECT_EQ(grid.Rows(), c.rows);
        EXPECT_EQ(grid.UntouchedCount(), c.columns * c.rows);
    }
}

TEST(HealthCoverage, RecordsTheCellEachSampleLandsInAndNothingOffTheArea)
{
    const health::Coverage empty;
    EXPECT_EQ(empty.Columns() * empty.Rows(), 0);

    health::Coverage grid(ScreenOf({800, 480, measure::Millimetres{40, 24}, 0, 0}));  // 50 x 53.3 px cells
    const measure::Sample samples[] = {
        {0, 0, 0},  {49.9f, 53.0f, 1},  // the same cell
        {799.9f, 479.9f, 2}, {-1, 10, 3}, {800, 10, 4}, {10, 480, 5}, {10, -0.1f, 6},
    };
    grid.Record(samples);
    // Seven samples touch two cells: the first two share (0, 0), the third lands in (15, 8), and
    // four lie outside.
    EXPECT_EQ(grid.TouchedCount(), 2);
    EXPECT_EQ(grid.UntouchedCount(), 16 * 9 - 2);
    EXPECT_TRUE(grid.Touched(0, 0));
    EXPECT_TRUE(grid.Touched(15, 8));
    EXPECT_FALSE(grid.Touched(1, 0));
    // Column 16 is one past the last; asking for it answers false.
    EXPECT_FALSE(grid.Touched(16, 0));
    // 40 mm / 16 columns; the cell's height, 24 / 9, is about 2.67 mm.
    EXPECT_NEAR(grid.CellMm(), 2.5, 1e-9);
}

}  // namespace
