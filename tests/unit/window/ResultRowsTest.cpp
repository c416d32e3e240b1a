// The results overlay's rows and a stroke's label, as plain functions of a
// session: what each row says, and where a label goes.
#include "window/ResultRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pattern/PatternGeometry.h"

namespace {

constexpr int W = 1000, H = 800;

}  // namespace

TEST(ResultRows, ARowPerLineInThePatternsOrderWithItsVerdict)
{
    // 250 mm over 1000 pixels and 200 mm over 800 both make 0.25 mm per pixel.
    measure::Screen screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
    measure::Session session(screen);
    const auto lines = pattern::ReferenceLines(W, H, 10);
    const float row = static_cast<float>(lines[6].position);
    session.Down({0, 1}, true, "mouse", {100, row, 0});
    // Each step is 20 pixels and 10 ms, a rate of 100 Hz, well above the 60 Hz limit. The last
    // move already reaches x = 900, and the release repeats that point 10 ms later.
    for (int i = 1; i <= 40; ++i) {
        session.Move({0, 1}, {100.0f + i * 20, row, i * 10.0});
    }
    session.Up({0, 1}, {900, row, 410});
    const std::vector<platform::OverlayRow> rows = window::ResultRows(session);
    EXPECT_NE(rows[0].text.find("250.0 x 200.0 mm"), std::string::npos) << rows[0].text;
    for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
        SCOPED_TRACE(i);
        // Other rows come before the lines, the panel size among them, so line i is found at
        // kFirstLineRow + i.
        const platform::OverlayRow& line = rows[static_cast<std::size_t>(window::kFirstLineRow + i)];
        EXPECT_NE(line.text.find(std::to_string(lines[static_cast<std::size_t>(i)].position)), std::string::npos);
        // One good trace passes its own line only. The others stay missing, which is also why the
        // overall row reads incomplete.
        EXPECT_EQ(line.mark, i == 6 ? platform::OverlayMark::kPass : platform::OverlayMark::kMissing) << line.text;
    }
    EXPECT_EQ(rows.back().text, "Overall: incomplete, a line has no trace");

    measure::Session unknown(measure::Screen{W, H, 10, {}});
    EXPECT_NE(window::ResultRows(unknown)[0].text.find("size unknown"), std::string::npos);
}

TEST(ResultRows, NameTheDevicesTheStrokesCameFromInTheOrderSeen)
{
    measure::Session session(measure::Screen{W, H, 10, {}});
    const auto devicesRow = [&] {
        for (const platform::OverlayRow& row : window::ResultRows(session)) {
            // rfind with start position 0 can match only at the beginning, so this is a prefix
            // test.
            if (row.text.rfind("Strokes from: ", 0) == 0) {
                return row.text;
            }
        }
        return std::string("(no row)");
    };
    EXPECT_EQ(devicesRow(), "Strokes from: -");
    // A complete stroke of two samples at one point, 50 ms apart. The release must carry the same
    // device and id as the press, since that pair identifies the contact.
    const auto tap = [&](std::int64_t device, std::int64_t id, const std::string& name, double t) {
        session.Down({device, id}, true, name, {300, 300, t});
        session.Up({device, id}, {300, 300, t + 50});
    };
    // Device 7 taps with two contact ids and still gets one entry with a count of 2. Its second
    // tap comes after the mouse's, yet panel A stays first: the order is that of first appearance.
    tap(7, 1, "panel A", 0);
    tap(-1, 1, "mouse", 100);
    tap(7, 2, "panel A", 200);
    tap(9, 1, "panel B", 300);
    EXPECT_EQ(devicesRow(), "Strokes from: panel A (2), mouse (1), panel B (1)");
}

TEST(ResultRows, ALabelStaysInsideTheAreaAndOffTheQuitBox)
{
    const RECT box = pattern::QuitBox(W, H);
    struct Case {
        CPoint end;
        int width, height;
        CPoint expected;
    };
    // The gap between stroke end and label is 8 pixels each way. From x = 950 a label 200 wide
    // would reach 1158, past the width of 1000, so it flips to 950 - 8 - 200 = 742. From y = 790
    // it would reach 818, past 800, so it flips to 790 - 8 - 20 = 762.
    const Case cases[] = {
        {{100, 100}, 200, 20, {108, 108}},                             // below right
        {{950, 100}, 200, 20, {742, 108}},                             // left of a right-edge end
        {{100, 790}, 200, 20, {108, 762}},                             // above a bottom-edge end
        {{W - 1, H - 1}, 200, 20, {W - 1 - 8 - 200, H - 1 - 8 - 20}},  // the corner: above left, below the quit box
        {{850, 670}, 50, 20, {858, box.top - 20}},                     // into the quit box: above it
        {{10, 10}, 2000, 2000, {0, 0}},                                // larger than the area: its top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x << "," << c.end.y);
        const CPoint at = window::LabelPlace(c.end, c.width, c.height, W, H);
        EXPECT_EQ(at, c.expected);
        // A label larger than the area cannot meet these bounds; for it only the expected corner
        // is checked.
        if (c.width < W && c.height < H) {
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x + c.width, W);
            EXPECT_LE(at.y + c.height, H);
            // Right and bottom edges are exclusive, so touching is no overlap: the label placed at
            // box.top - 20 with height 20 ends exactly at box.top.
            const bool overlaps =
                at.x < box.right && at.x + c.width > box.left && at.y < box.bottom && at.y + c.height > box.top;
            EXPECT_FALSE(overlaps);
        }
    }
}

namespace {

// A horizontal trace along line `index` of the W x H screen, `offsetPx` below
// it, 41 samples `stepMs` apart.
void TraceAlong(measure::Session& session, std::size_t index, float offsetPx, double stepMs, double t0)
{
    // The offset is in pixels and moves the whole trace, which stays parallel to the line.
    const float row = static_cast<float>(pattern::ReferenceLines(W, H, 10)[index].position) + offsetPx;
    session.Down({0, 1}, true, "mouse", {100, row, t0});
    // The press is sample 0 and the release sample 40, so the moves fill 1 to 39.
    for (int i = 1; i < 40; ++i) {
        session.Move({0, 1}, {100.0f + i * 20, row, t0 + i * stepMs});
    }
    session.Up({0, 1}, {900, row, t0 + 40 * stepMs});
}

}  // namespace

TEST(ResultRows, AFailingRateReadsToTwoDecimalsAndATraceOffThePatternSaysSo)
{
    measure::Screen screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
    measure::Session session(screen);
    TraceAlong(session, 6, 0, 17, 0);  // 39 intervals in 663 ms: 58.82 Hz, under 60 even in 662 ms
    const std::vector<platform::OverlayRow> slow = window::ResultRows(session);
    // This refers into `slow`, which must outlive the comparison at the end of the test. The later
    // call fills a vector of its own and leaves this text as it was.
    const std::string& line = slow[window::kFirstLineRow + 6].text;
    EXPECT_NE(line.find(", 58.82 Hz, fail: report_rate"), std::string::npos) << line;
    bool lowest = false;
    // The row is looked for by its whole text, so the test does not depend on where it stands.
    for (const platform::OverlayRow& row : slow) {
        lowest = lowest || row.text == "Lowest report rate: 58.82 Hz (limit 60 Hz)";
    }
    EXPECT_TRUE(lowest);

    // 50 px is 12.5 mm below the line: off the pattern, and the line keeps its result.
    TraceAlong(session, 6, 50, 10, 1000);
    // The first trace ended at 680 ms and this one starts at 1000, so it is a separate stroke and,
    // having finished last, the one at the back.
    EXPECT_EQ(window::StrokeLabel(session.Strokes().back()), "trace: off the pattern");
    const std::vector<platform::OverlayRow> rows = window::ResultRows(session);
    EXPECT_EQ(rows[window::kFirstLineRow + 6].text, line);
    EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                           [](const platform::OverlayRow& r) {
                               return r.text == "Traces off the pattern: 1, judged against no line";
                           }),
              rows.end());
}
