/*
 * Draws lines, rectangles and fills on a small in-memory surface, collects the pixels that took
 * the ink colour as a set of coordinates, and compares that set with an expected one. Expected
 * sets come from hand-written blocks, from a fixture of measured lines, or from the slow per-pixel
 * functions in line_reference. The fixture vouches for the 2-pixel reference, and the random and
 * far-away lines then rely on it. Ink from an earlier line would count as part of a later one, so
 * the loops build a new surface for each line drawn.
 */
#include "drawing/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "platform/MemorySurface.h"
#include "tests/support/Pixels.h"
#include "tests/unit/drawing/LineReference.h"

using drawing::Canvas;
using platform::MemorySurface;
using testing_support::PixelsMatch;

namespace {

constexpr std::uint32_t kInk = 0xABCDEF;
// The pixels the reference sets for 500 lines drawn with the 2-pixel pen.
constexpr const char* kMeasuredLines = TOUCHTEST_SOURCE_DIR "/tests/fixtures/gdi-2px-lines.txt";

using line_reference::PixelSet;

// Scans the whole surface, so it reports clipped results and can't show what a line would have set
// outside. Pixels of another colour, such as a rectangle's fill, are left out just like untouched
// ones.
PixelSet Inked(MemorySurface& s)
{
    PixelSet set;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.At(x, y) == kInk) {
                set.insert({x, y});
            }
        }
    }
    return set;
}

// Both corners belong to the block, unlike a RECT, whose right and bottom are excluded: RECT{2, 3,
// 5, 6} corresponds to Block(2, 3, 4, 5). A reversed range gives an empty set.
PixelSet Block(long long x0, long long y0, long long x1, long long y1)  // inclusive
{
    PixelSet set;
    for (long long y = y0; y <= y1; ++y) {
        for (long long x = x0; x <= x1; ++x) {
            set.insert({x, y});
        }
    }
    return set;
}

// How `actual` differs from `expected`: the first missing or extra pixel, or
// nothing when they agree.
std::string FirstDifference(const PixelSet& expected, const PixelSet& actual)
{
    // The set is ordered by x and then y, so the pixel named is the leftmost one and, within its
    // column, the topmost. Missing pixels are reported ahead of extra ones.
    for (auto [x, y] : expected) {
        if (!actual.contains({x, y})) {
            return "missing (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    for (auto [x, y] : actual) {
        if (!expected.contains({x, y})) {
            return "extra (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

}  // namespace

TEST(Canvas, FillRectExcludesRightAndBottomAndClips)
{
    MemorySurface s(20, 10);
    Canvas canvas(s);
    canvas.FillRect(RECT{2, 3, 5, 6}, kInk);
    // The width of this rectangle, INT_MAX - INT_MIN, doesn't fit in an int, so the fill has to
    // clip before it does arithmetic on the sides. What remains is rows 8 and 9 across all 20
    // columns.
    canvas.FillRect(RECT{INT_MIN, 8, INT_MAX, INT_MAX}, kInk);
    PixelSet expected = Block(2, 3, 4, 5);
    PixelSet bottom = Block(0, 8, 19, 9);
    expected.insert(bottom.begin(), bottom.end());
    // The two fills don't overlap: 3 x 3 pixels from the first and 20 x 2 from the second, 49 in
    // all.
    EXPECT_EQ(Inked(s), expected);
}

TEST(Canvas, PenRulesOnStraightLines)
{
    struct Case {
        const char* name;
        CPoint from, to;
        int pen;
        PixelSet expected;
    };
    const int x = 20, y = 15;
    // With x = 20, the 1-pixel line from 15 to 25 covers columns 15 to 24, and drawn the other way
    // 16 to 25: the pixel left out is the one at the end point, whichever side that is. The
    // 2-pixel pen covers the pixel before the coordinate and the one at it, and leaves out neither
    // end, so the same line covers columns 14 to 25 in rows 14 and 15.
    const Case cases[] = {
        {"1px horizontal omits its last pixel", {x - 5, y}, {x + 5, y}, 1, Block(x - 5, y, x + 4, y)},
        {"1px horizontal right to left", {x + 5, y}, {x - 5, y}, 1, Block(x - 4, y, x + 5, y)},
        {"1px vertical", {x, y - 5}, {x, y + 5}, 1, Block(x, y - 5, x, y + 4)},
        {"1px zero length draws nothing", {x, y}, {x, y}, 1, {}},
        {"2px horizontal", {x - 5, y}, {x + 5, y}, 2, Block(x - 6, y - 1, x + 5, y)},
        {"2px vertical", {x, y - 5}, {x, y + 5}, 2, Block(x - 1, y - 6, x, y + 5)},
        {"2px zero length is a 2x2 dot", {x, y}, {x, y}, 2, Block(x - 1, y - 1, x, y)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySurface s(40, 30);
        Canvas canvas(s);
        canvas.Line(c.from, c.to, c.pen, kInk);
        EXPECT_EQ(Inked(s), c.expected);
    }
}

TEST(Canvas, RectangleWithOnePixelPen)
{
    MemorySurface s(40, 30);
    Canvas canvas(s);
    // (x-1, y-1, x+1, y+1) is a solid 2 x 2 dot whose bottom-right pixel is (x, y).
    canvas.Rectangle(RECT{9, 9, 11, 11}, kInk, 0x123456);
    // A 2 x 2 rectangle has no interior, so all four pixels must be ink; one painted in the fill
    // colour would be missing from the set.
    EXPECT_EQ(Inked(s), Block(9, 9, 10, 10));

    MemorySurface box(40, 30);
    Canvas boxCanvas(box);
    boxCanvas.Rectangle(RECT{5, 4, 15, 10}, kInk, 0x123456);
    // Compares colours rather than ink alone, so the fill and the untouched surroundings are
    // checked too. The box spans 10 x 6 pixels: 28 of edge, 32 of fill, and 0 everywhere outside.
    EXPECT_TRUE(PixelsMatch(
        40, 30, [&](int px, int py) { return box.At(px, py); },
        [](int px, int py) -> std::uint32_t {
            bool inside = px >= 5 && px <= 14 && py >= 4 && py <= 9;
            bool edge = px == 5 || px == 14 || py == 4 || py == 9;
            return inside ? (edge ? kInk : 0x123456) : 0;
        }));
}

TEST(Canvas, TwoPixelLinesMatchTheMeasuredPixels)
{
    const auto measured = line_reference::ReadMeasuredLines(kMeasuredLines);
    // The reader returns an empty list for a missing file or a malformed line, and the loop below
    // would then pass without drawing anything.
    ASSERT_EQ(measured.size(), 500u) << "the fixture reads whole";
    // Drawn around (40, 40) on a canvas that holds every segment whole, from (0, 0)
    // to (dx, dy) as measured and back again.
    const int ox = 40, oy = 40;
    for (const auto& m : measured) {
        // One measured set serves both directions, because a 2-pixel line doesn't depend on which
        // end it starts from.
        for (bool back : {false, true}) {
            MemorySurface s(80, 80);
            Canvas canvas(s);
            const CPoint start(ox, oy), end(ox + m.dx, oy + m.dy);
            canvas.Line(back ? end : start, back ? start : end, 2, kInk);
            PixelSet actual;
            // Moves the drawn pixels back by (40, 40), since the fixture records them relative to
            // a line starting at (0, 0).
            for (auto [x, y] : Inked(s)) {
                actual.insert({x - ox, y - oy});
            }
            const std::string bad = FirstDifference(m.pixels, actual);
            ASSERT_TRUE(bad.empty()) << "fixture line " << m.line << ", segment (0, 0) to (" << m.dx << ", " << m.dy
                                     << ")" << (back ? " drawn backward" : "") << ": " << bad;
        }
    }
}

TEST(Canvas, TheSlowReferenceAgreesWithTheMeasuredPixels)
{
    // The random and far-away tests below trust the slow reference; this is why.
    const int ox = 32, oy = 32;
    for (const auto& m : line_reference::ReadMeasuredLines(kMeasuredLines)) {
        if (m.dx == 0 || m.dy == 0) {
            continue;  // straight lines have rules of their own
        }
        PixelSet reference;
        // The reference looks only at pixels of a 64 x 64 area, so a segment has to fit around
        // (32, 32); any part beyond it would be reported as missing.
        for (auto [x, y] : line_reference::TwoPixelSlopedLine({ox, oy}, {ox + m.dx, oy + m.dy}, 64, 64)) {
            reference.insert({x - ox, y - oy});
        }
        const std::string bad = FirstDifference(m.pixels, reference);
        ASSERT_TRUE(bad.empty()) << "fixture line " << m.line << ", segment (0, 0) to (" << m.dx << ", " << m.dy
                                 << "): " << bad;
    }
}

TEST(Canvas, SlopedLinesMatchTheReferenceInBothDirections)
{
    // The fixed seed makes a failure repeatable. The standard fixes the generator's sequence but
    // not the distribution's, so another library may produce other lines.
    std::mt19937 random(12345);
    // The range reaches well past the 64 x 48 surface on all sides, so many lines enter, leave or
    // miss it and exercise the clipping.
    std::uniform_int_distribution<int> coord(-60, 120);
    for (int pen : {1, 2}) {
        for (int i = 0; i < 400; ++i) {
            CPoint a(coord(random), coord(random)), b(coord(random), coord(random));
            if (pen == 2 && (a.x == b.x || a.y == b.y)) {
                continue;  // straight 2-pixel lines have rules of their own
            }
            SCOPED_TRACE(::testing::Message()
                         << "pen " << pen << " from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
            MemorySurface s(64, 48);
            Canvas canvas(s);
            canvas.Line(a, b, pen, kInk);
            // OnePixelLine also handles horizontal and vertical lines, where its minor offset
            // stays 0, so only the 2-pixel pen has to skip them.
            ASSERT_EQ(Inked(s), pen == 1 ? line_reference::OnePixelLine(a, b, 64, 48)
                                         : line_reference::TwoPixelSlopedLine(a, b, 64, 48));
            // The reverse check is limited to the 2-pixel pen, because a 1-pixel line leaves out
            // its end pixel and so differs when its ends are swapped.
            if (pen == 2) {
                MemorySurface back(64, 48);
                Canvas backCanvas(back);
                backCanvas.Line(b, a, pen, kInk);
                ASSERT_EQ(Inked(back), Inked(s)) << "a 2-pixel line is the same in either direction";
            }
        }
    }
}

TEST(Canvas, FarAwayCoordinatesAreClipped)
{
    MemorySurface s(50, 40);
    Canvas canvas(s);
    // The last pixel lies at INT_MAX, so an excluded right edge one past it would overflow an int.
    // The row pair 4 and 5 and the first column 9 follow from the pen covering the pixel before
    // each coordinate.
    canvas.Line({10, 5}, {INT_MAX, 5}, 2, kInk);
    EXPECT_EQ(Inked(s), Block(9, 4, 49, 5));

    // Corner to corner of the int range: the visible part is the main diagonal.
    MemorySurface d(50, 40);
    Canvas diagonal(d);
    diagonal.Line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 1, kInk);
    // The expected pixels are written out here because OnePixelLine walks every step of the major
    // axis, about 2^32 of them for this line. The canvas is 40 rows high, so the diagonal leaves
    // it after (39, 39).
    PixelSet expected;
    for (int i = 0; i < 40; ++i) {
        expected.insert({i, i});
    }
    EXPECT_EQ(Inked(d), expected);

    // A nearly flat line from far outside crosses the canvas at the rows the whole line gives.
    MemorySurface f(50, 40);
    Canvas flat(f);
    const long long x0 = -1000000000, y0 = -7, x1 = 1000000000, y1 = 50;
    flat.Line({static_cast<int>(x0), static_cast<int>(y0)}, {static_cast<int>(x1), static_cast<int>(y1)}, 1, kInk);
    PixelSet rows;
    for (long long x = 0; x < 50; ++x) {
        // Measured from the line's true start, not from where it enters the canvas. At x = 0 the
        // offset is 1000000000 * 57 / 2000000000 = 28.5, which rounds up to 29 and gives row -7 +
        // 29 = 22. The next 49 columns add too little to change the row.
        long double exact = static_cast<long double>(x - x0) * (y1 - y0) / (x1 - x0);
        long long y = y0 + static_cast<long long>(std::floor(exact + 0.5L));
        if (y >= 0 && y < 40) {
            rows.insert({x, y});
        }
    }
    EXPECT_EQ(Inked(f), rows);

    // 2-pixel sloped lines reaching far outside, against the reference computed per pixel.
    const std::pair<CPoint, CPoint> wide[] = {
        {{10, 5}, {INT_MAX, 6}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
        {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
        {{-1000000000, -7}, {1000000000, 50}},
        {{25, INT_MIN}, {24, INT_MAX}},
        {{-3, 20}, {60, -2}},
    };
    for (auto [a, b] : wide) {
        SCOPED_TRACE(::testing::Message() << "from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
        MemorySurface w(50, 40);
        Canvas wideCanvas(w);
        wideCanvas.Line(a, b, 2, kInk);
        // This reference tests 50 x 40 pixels however long the line is, and does its products in
        // 128 bits, so it can take ends at the limits of int.
        EXPECT_EQ(Inked(w), line_reference::TwoPixelSlopedLine(a, b, 50, 40));
    }
}

TEST(Canvas, DirtyRectanglesCoverWhatWasDrawn)
{
    const std::pair<CPoint, CPoint> lines[] = {
        {{3, 40}, {60, 2}}, {{-20, 10}, {30, 70}},         {{70, -5}, {40, 30}},
        {{5, 5}, {6, 47}},  {{INT_MIN, 0}, {INT_MAX, 47}},
    };
    for (int pen : {1, 2}) {
        for (auto [a, b] : lines) {
            SCOPED_TRACE(::testing::Message()
                         << "pen " << pen << " from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
            MemorySurface s(64, 48);
            Canvas canvas(s, RECT{0, 0, 64, 48});
            canvas.Line(a, b, pen, kInk);
            // Adds a second drawing in the top-left corner, so the marks must cover both it and
            // the line. Only columns and rows 0 to 3 of it are visible.
            canvas.FillRect(RECT{-5, -5, 4, 4}, kInk);
            for (auto [x, y] : Inked(s)) {
                bool covered = false;
                // One rectangle containing the pixel is enough, with right and bottom excluded.
                // The check runs one way: rectangles larger than the drawing pass, but a drawn
                // pixel outside all of them fails.
                for (const auto& r : s.Dirty()) {
                    covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                }
                ASSERT_TRUE(covered) << "(" << x << ", " << y << ") drawn but not marked";
            }
        }
    }
}
