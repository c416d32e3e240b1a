// The test pattern as the test window paints it, pixel for pixel.
#include <gtest/gtest.h>

#include "drawing/IconPlacement.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;

namespace {

// Window extent in pixels, with the tolerance in thousandths of that extent: 10 on a width of 1000
// is 10 pixels.
struct Size {
    int width, height, tolerance;
};

void ExpectPattern(TestWindow& w, const Size& size)
{
    EXPECT_TRUE(w.ShowsPattern(size.width, size.height, size.tolerance));
}

}  // namespace

TEST(Pattern, EveryPixelOverManySizes)
{
    // Runs from a single pixel to 7680 x 4320, with odd extents where divisions leave a remainder,
    // and two sizes at both tolerances.
    const Size sizes[] = {
        {1000, 800, 10}, {1024, 768, 5},   {1920, 1080, 10}, {1366, 768, 5},  {1023, 767, 10},
        {99, 77, 10},    {99, 77, 5},      {134, 119, 10},   {135, 121, 10},  {1, 1, 10},
        {2, 3, 5},       {3841, 2161, 10}, {7680, 4320, 10}, {7680, 4320, 5},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", tolerance " << size.tolerance);
        TestWindow w(RECT{0, 0, size.width, size.height});
        ASSERT_TRUE(w.created);
        // The state is written directly, with no menu command, and before Settle, so the pixels
        // compared afterwards belong to this tolerance.
        w.State().Tolerance() = size.tolerance;
        w.Settle();
        ExpectPattern(w, size);
    }
}

TEST(Pattern, LinesWhereTheRulesPutThem)
{
    // The listed positions, checked on a row and a column that no line crosses.
    struct Case {
        Size size;
        std::vector<int> whiteX, whiteY, yellowX, yellowY;
    };
    // White entries are the reference lines and yellow ones their tolerance lines, a pair around
    // each. At width 1000 and tolerance 10 the line at 500 has 490 and 510. Fractions are dropped:
    // height 768 at tolerance 5 gives 3.84, so the line at 384 has 381 and 387.
    const Case cases[] = {
        {{1000, 800, 10},
         {50, 949, 500, 274, 724},
         {40, 759, 400, 219, 579},
         {490, 510, 40, 60, 939, 959, 264, 284, 714, 734},
         {392, 408, 32, 48, 751, 767, 211, 227, 571, 587}},
        {{1024, 768, 5},
         {51, 972, 512, 281, 742},
         {38, 729, 384, 211, 556},
         {507, 517, 46, 56, 967, 977, 276, 286, 737, 747},
         {381, 387, 35, 41, 726, 732, 208, 214, 553, 559}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width << " x " << c.size.height);
        TestWindow w(RECT{0, 0, c.size.width, c.size.height});
        w.State().Tolerance() = c.size.tolerance;
        w.Settle();
        // The outermost listed lines start at 32 down and 40 across, so row 10 meets only vertical
        // lines and column 10 only horizontal ones.
        const int clearRow = 10, clearColumn = 10;
        for (int x : c.whiteX) {
            EXPECT_EQ(w.Pixel(x, clearRow), kWhite) << "x " << x;
        }
        for (int y : c.whiteY) {
            EXPECT_EQ(w.Pixel(clearColumn, y), kWhite) << "y " << y;
        }
        for (int x : c.yellowX) {
            EXPECT_EQ(w.Pixel(x, clearRow), kYellow) << "x " << x;
        }
        for (int y : c.yellowY) {
            EXPECT_EQ(w.Pixel(clearColumn, y), kYellow) << "y " << y;
        }
    }
}

TEST(Pattern, MinimisedIconIsCentredWithSignedDivision)
{
    // The expected values follow (extent - icon + 1) / 2, truncated toward zero: height 28 gives
    // -3 / 2 = -1, and an empty rectangle gives -31 / 2 = -15. Rounding down would give -2 and
    // -16, and unsigned arithmetic a huge number.
    EXPECT_EQ(drawing::MinimisedIconOrigin(RECT{0, 0, 160, 28}, 32, 32), CPoint(64, -1));
    EXPECT_EQ(drawing::MinimisedIconOrigin(RECT{0, 0, 32, 32}, 32, 32), CPoint(0, 0));
    EXPECT_EQ(drawing::MinimisedIconOrigin(RECT{0, 0, 0, 0}, 32, 32), CPoint(-15, -15));
}
