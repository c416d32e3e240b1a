/*
 * Holds the quit box and clear zone hit tests against zones computed by the test support, point by
 * point, and checks the readout's text and places. AroundAndFar turns a zone into probe points on
 * both sides of its edges. Every probe is put to both hit tests, so points gathered around one
 * zone also test the other.
 */
#include "window/StrokeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "tests/support/PatternOracle.h"

using namespace window;

namespace {

// Every point of the zone and a margin of 3 pixels around it, as far as ints
// reach, and the corners of the int range.
std::vector<CPoint> AroundAndFar(const testing_support::Zone& zone)
{
    std::vector<CPoint> points{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
    // Limits a bound beyond the int range to the nearest end, because the cast alone would change
    // its value.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    for (int y = clamp(zone.top - 3); y <= clamp(zone.bottom + 3); ++y) {
        for (int x = clamp(zone.left - 3); x <= clamp(zone.right + 3); ++x) {
            points.push_back(CPoint(x, y));
            // With the bound at INT_MAX the loop condition can never turn false, and the increment
            // would overflow a signed int, which is undefined. Leaving here still includes the
            // last column; the row loop does the same.
            if (x == INT_MAX) {
                break;
            }
        }
        if (y == INT_MAX) {
            break;
        }
    }
    return points;
}

}  // namespace

TEST(StrokeRules, QuitBoxAndClearZoneExcludeTheirEdges)
{
    struct Size {
        int width, height;
    };
    // Besides ordinary sizes these take in an empty window and both ends of the int range, where
    // careless arithmetic on the extent would overflow.
    const Size sizes[] = {{1000, 800}, {1023, 767}, {135, 120}, {1, 1}, {0, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    for (const Size& size : sizes) {
        const testing_support::Zone quit = testing_support::QuitBoxZone(size.width, size.height);
        const testing_support::Zone clear = testing_support::ClearZone(size.width);
        for (const testing_support::Zone& zone : {quit, clear}) {
            for (const CPoint p : AroundAndFar(zone)) {
                SCOPED_TRACE(::testing::Message()
                             << size.width << " x " << size.height << " at (" << p.x << ", " << p.y << ")");
                ASSERT_EQ(InQuitBox(p, size.width, size.height), quit.Holds(p));
                ASSERT_EQ(InClearZone(p, size.width, size.height), clear.Holds(p));
            }
        }
    }
}

TEST(StrokeRules, ReadoutTextsArePaddedWithSpaces)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{45, "X = 45"}, {-7, "X = -7"}, {INT_MIN, "X = -2147483648"}, {INT_MAX, "X = 2147483647"}};
    for (const Case& c : cases) {
        const auto buffer = FormatReadout("X = ", c.value);
        // Building the string from an explicit length keeps the trailing spaces in the comparison:
        // "X = 45" is 6 characters, followed by kReadoutLength - 6 spaces.
        const std::string drawn(buffer.data(), kReadoutLength);
        EXPECT_EQ(drawn, std::string(c.text) + std::string(kReadoutLength - std::string(c.text).size(), ' '));
        // The padding runs up to index 62 and the terminator sits at 63, so the buffer can also be
        // read as a C string.
        EXPECT_EQ(buffer[62], ' ');
        EXPECT_EQ(buffer[63], '\0');
    }
    EXPECT_EQ(ReadoutXPosition(1000, 800), CPoint(48, 39));
    EXPECT_EQ(ReadoutYPosition(1000, 800), CPoint(48, 62));
}
