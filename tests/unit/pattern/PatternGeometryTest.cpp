// The reference lines as data, against the pattern's rules worked out in the
// oracle (tests/support/PatternOracle.h), over many screen sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "pattern/PatternGeometry.h"
#include "tests/support/PatternOracle.h"

namespace {

// The oracle's white and yellow columns or rows, pixel by pixel.
struct Drawn {
    std::vector<bool> white, yellow;
};

Drawn Columns(const testing_support::PatternOracle& oracle, int count, bool vertical)
{
    // A row and column that no line crosses: between the top edge and the first line.
    Drawn drawn;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t at = vertical ? oracle.At(i, 0) : oracle.At(0, i);
        drawn.white.push_back(at == testing_support::kWhite);
        drawn.yellow.push_back(at == testing_support::kYellow);
    }
    return drawn;
}

}  // namespace

TEST(PatternGeometry, ReferenceLinesAreThePixelsThePatternDraws)
{
    const int sizes[][3] = {{1000, 800, 10}, {1024, 768, 5}, {1920, 1080, 10}, {1366, 768, 5},  {1023, 767, 10},
                            {99, 77, 10},    {300, 200, 5},  {3841, 2161, 10}, {7680, 4320, 5}, {7680, 4320, 10}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1], tolerance = size[2];
        SCOPED_TRACE(::testing::Message() << w << " x " << h << ", tolerance " << tolerance);
        const auto lines = pattern::ReferenceLines(w, h, tolerance);
        const testing_support::PatternOracle oracle(w, h, tolerance);
        const long long tw = 1LL * tolerance * w / 1000, th = 1LL * tolerance * h / 1000;
        // Column 0 and row 0 hold no line at these sizes, so the oracle's
        // colours along row 0 and column 0 away from the corner tell the lines.
        const Drawn across = Columns(oracle, w, true), down = Columns(oracle, h, false);
        for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
            const pattern::ReferenceLine& line = lines[static_cast<std::size_t>(i)];
            const bool vertical = i < 5;
            EXPECT_EQ(line.axis, vertical ? pattern::Axis::Vertical : pattern::Axis::Horizontal) << i;
            const Drawn& drawn = vertical ? across : down;
            const long long t = vertical ? tw : th;
            // White, unless a band edge is drawn over it (a tolerance of 0 pixels).
            const auto at = static_cast<std::size_t>(line.position);
            EXPECT_TRUE(drawn.white[at] || (drawn.yellow[at] && t == 0)) << i;
            EXPECT_EQ(line.bandLow, line.position - t) << i;
            EXPECT_EQ(line.bandHigh, line.position + t) << i;
            EXPECT_TRUE(drawn.yellow[static_cast<std::size_t>(line.bandLow)]) << i;
            EXPECT_TRUE(drawn.yellow[static_cast<std::size_t>(line.bandHigh)]) << i;
        }
        // Every white pixel along the row and column is one of the lines, in order.
        for (int axis = 0; axis < 2; ++axis) {
            const Drawn& drawn = axis == 0 ? across : down;
            std::vector<int> white;
            for (std::size_t p = 0; p < drawn.white.size(); ++p) {
                if (drawn.white[p]) {
                    white.push_back(static_cast<int>(p));
                }
            }
            std::vector<int> listed;
            for (int i = 0; i < 5; ++i) {
                listed.push_back(lines[static_cast<std::size_t>(axis * 5 + i)].position);
            }
            EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
            // A band edge may cover a white line on small screens; those are not seen white.
            for (int p : white) {
                EXPECT_NE(std::find(listed.begin(), listed.end(), p), listed.end()) << "pixel " << p;
            }
        }
    }
}

TEST(PatternGeometry, LinesCarryTheirCodesAndNominalPlaces)
{
    const auto lines = pattern::ReferenceLines(1920, 1080, 10);
    const int codes[5] = {205, 1126, 2048, 2969, 3890};
    const int tenths[5] = {50, 275, 500, 725, 950};
    for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].code, codes[i % 5]);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].percentTenths, tenths[i % 5]);
        // The nominal place is the code's to a tenth of a percent.
        EXPECT_NEAR(codes[i % 5] * 100.0 / 4096, tenths[i % 5] / 10.0, 0.05);
    }
    EXPECT_EQ(lines[2].position, 960);
    EXPECT_EQ(lines[7].position, 540);
}
