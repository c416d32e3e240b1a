// The window's measuring: which messages feed the session and how, what the
// results overlay lists, and where a stroke's label goes.
#include <gtest/gtest.h>

#include "pattern/PatternGeometry.h"
#include "tests/support/Events.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"
#include "window/ResultRows.h"

using namespace testing_support;

namespace {

constexpr int W = 1000, H = 800;

class Measuring : public ::testing::Test {
protected:
    Measuring() : w(RECT{0, 0, W, H}) { w.Settle(); }

    const measure::Session& Session() { return w.dlg.GetSession(); }
    // A contact message of contact `id` on device 7, and the primary's mouse message after it.
    void Contact(UINT message, std::int64_t id, CPoint p, std::uint32_t time, bool primary = true)
    {
        MSG msg{message, 0, 0, p, true};
        msg.contact = CONTACT{id, 7, p, time, primary};
        w.dlg.PumpMessage(msg);
        const UINT mouse = message == WM_CONTACTDOWN     ? WM_LBUTTONDOWN
                           : message == WM_CONTACTUPDATE ? WM_MOUSEMOVE
                           : message == WM_CONTACTUP     ? WM_LBUTTONUP
                                                         : WM_CANCELMODE;
        if (primary) {
            msg.message = mouse;
            msg.wParam = mouse == WM_LBUTTONUP || mouse == WM_CANCELMODE ? 0 : MK_LBUTTON;
            w.dlg.PumpMessage(msg);
        }
    }
    // A mouse drag down column x.
    void MouseDown(int x, int fromY, int toY, WPARAM flags = MK_LBUTTON)
    {
        w.Send(WM_LBUTTONDOWN, flags, {x, fromY});
        for (int y = fromY; y <= toY; y += 10) {
            w.Send(WM_MOUSEMOVE, flags, {x, y});
        }
        w.Send(WM_LBUTTONUP, 0, {x, toY});
    }

    TestWindow w;
};

}  // namespace

TEST_F(Measuring, TheMouseFromPressToReleaseIsOneStroke)
{
    const int column = pattern::ReferenceLines(W, H, 10)[2].position;
    MouseDown(column, 100, 700);
    ASSERT_EQ(Session().Strokes().size(), 1u);
    const measure::StrokeRecord& stroke = Session().Strokes()[0];
    EXPECT_EQ(stroke.device, "mouse");
    EXPECT_EQ(stroke.samples.size(), 1u + 61u + 1u);  // the press, each move, the release
    EXPECT_EQ(stroke.samples.front().y, 100.0f);
    EXPECT_EQ(stroke.figures.lineIndex, 2);
    // A press with Shift draws no stroke, and measures none.
    MouseDown(column, 100, 700, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(Session().Strokes().size(), 1u);
    // Moves without a press are no stroke either.
    w.Send(WM_MOUSEMOVE, 0, {300, 300});
    EXPECT_EQ(Session().Strokes().size(), 1u);
}

TEST_F(Measuring, TouchesAreMeasuredFromTheirContactsOnly)
{
    Contact(WM_CONTACTDOWN, 1, {200, 200}, 1000);
    Contact(WM_CONTACTDOWN, 2, {600, 600}, 1004, false);
    Contact(WM_CONTACTUPDATE, 1, {200, 260}, 1010);
    Contact(WM_CONTACTUPDATE, 2, {600, 660}, 1012, false);
    Contact(WM_CONTACTUP, 2, {600, 700}, 1020, false);
    Contact(WM_CONTACTUP, 1, {200, 300}, 1030);
    ASSERT_EQ(Session().Strokes().size(), 2u) << "the primary's mouse messages measured nothing more";
    EXPECT_EQ(Session().ContactsMost(), 2);
    const measure::StrokeRecord& second = Session().Strokes()[0];
    EXPECT_EQ(second.contact, (measure::ContactKey{7, 2}));
    EXPECT_FALSE(second.primary);
    EXPECT_EQ(second.device, "touch 7");  // no name known for device 7
    EXPECT_EQ(second.samples.size(), 3u);
    EXPECT_EQ(second.samples.back().tMs, 1020.0);
    EXPECT_TRUE(Session().Strokes()[1].primary);
}

TEST_F(Measuring, ACancelledContactIsMeasuredUpToTheCancel)
{
    // Held still, as press-and-hold sees it: cancelled at 1000 ms after landing.
    Contact(WM_CONTACTDOWN, 1, {400, 300}, 5000);
    Contact(WM_CONTACTUPDATE, 1, {401, 300}, 5400);
    Contact(WM_CONTACTUPDATE, 1, {400, 301}, 5800);
    Contact(WM_CONTACTCANCEL, 1, {400, 300}, 6000);
    // The finger's further moves and its lift go nowhere.
    Contact(WM_CONTACTUPDATE, 1, {480, 300}, 6100);
    Contact(WM_CONTACTUP, 1, {480, 300}, 6200);
    ASSERT_EQ(Session().Strokes().size(), 1u);
    const measure::StrokeRecord& hold = Session().Strokes()[0];
    EXPECT_EQ(hold.figures.kind, measure::StrokeKind::Hold);
    EXPECT_EQ(hold.samples.size(), 3u);
}

TEST_F(Measuring, ClearingKeepsTheMeasurementsAndTheToleranceReachesTheSession)
{
    MouseDown(300, 100, 700);
    w.Send(WM_KEYDOWN, 'C');
    w.Settle();
    EXPECT_EQ(Session().Strokes().size(), 1u);
    EXPECT_EQ(Session().GetScreen().tolerancePerMille, 10);
    w.dlg.PumpMessage(MSG{WM_COMMAND, ID_TOLERANCE_HALF, 0, {}});
    EXPECT_EQ(Session().GetScreen().tolerancePerMille, 5);
    EXPECT_EQ(Session().GetScreen().width, W);
    EXPECT_FALSE(Session().GetScreen().size.Known()) << "the test layout reports no size";
}

TEST_F(Measuring, MeasureSwitchesLabelsAndTheOverlayClosesOnAKeyDoingNothingElse)
{
    EXPECT_FALSE(w.State().Labels());
    w.Send(WM_KEYDOWN, 'M');
    EXPECT_TRUE(w.State().Labels());
    w.dlg.PumpMessage(MSG{WM_COMMAND, ID_MEASURE, 0, {}});
    EXPECT_FALSE(w.State().Labels());
    MouseDown(300, 100, 700);
    ASSERT_EQ(w.State().Drawn(), 1);
    // Escape, waiting in the queue, closes the overlay and neither clears nor quits.
    PushKey(SDLK_ESCAPE);
    w.Send(WM_KEYDOWN, 'R');
    w.Settle();
    EXPECT_EQ(w.State().Drawn(), 1);
    EXPECT_FALSE(w.dlg.IsEnded());
}

TEST(Results, ARowPerLineInThePatternsOrderWithItsVerdict)
{
    measure::Screen screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
    measure::Session session(screen);
    const auto lines = pattern::ReferenceLines(W, H, 10);
    const float row = static_cast<float>(lines[6].position);
    session.Down({0, 1}, true, "mouse", {100, row, 0});
    for (int i = 1; i <= 40; ++i) {
        session.Move({0, 1}, {100.0f + i * 20, row, i * 10.0});
    }
    session.Up({0, 1}, {900, row, 410});
    const std::vector<platform::OverlayRow> rows = window::ResultRows(session);
    EXPECT_NE(rows[0].text.find("250.0 x 200.0 mm"), std::string::npos) << rows[0].text;
    for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
        SCOPED_TRACE(i);
        const platform::OverlayRow& line = rows[static_cast<std::size_t>(window::kFirstLineRow + i)];
        EXPECT_NE(line.text.find(std::to_string(lines[static_cast<std::size_t>(i)].position)), std::string::npos);
        EXPECT_EQ(line.mark, i == 6 ? platform::OverlayMark::kPass : platform::OverlayMark::kMissing) << line.text;
    }
    EXPECT_EQ(rows.back().text, "Overall: incomplete, a line has no trace");

    measure::Session unknown(measure::Screen{W, H, 10, {}});
    EXPECT_NE(window::ResultRows(unknown)[0].text.find("size unknown"), std::string::npos);
}

TEST(Results, NameTheDevicesTheStrokesCameFromInTheOrderSeen)
{
    measure::Session session(measure::Screen{W, H, 10, {}});
    const auto devicesRow = [&] {
        for (const platform::OverlayRow& row : window::ResultRows(session)) {
            if (row.text.rfind("Strokes from: ", 0) == 0) {
                return row.text;
            }
        }
        return std::string("(no row)");
    };
    EXPECT_EQ(devicesRow(), "Strokes from: -");
    const auto tap = [&](std::int64_t device, std::int64_t id, const std::string& name, double t) {
        session.Down({device, id}, true, name, {300, 300, t});
        session.Up({device, id}, {300, 300, t + 50});
    };
    tap(7, 1, "panel A", 0);
    tap(-1, 1, "mouse", 100);
    tap(7, 2, "panel A", 200);
    tap(9, 1, "panel B", 300);
    EXPECT_EQ(devicesRow(), "Strokes from: panel A (2), mouse (1), panel B (1)");
}

TEST(Results, ALabelStaysInsideTheAreaAndOffTheQuitBox)
{
    const RECT box = pattern::QuitBox(W, H);
    struct Case {
        CPoint end;
        int width, height;
        CPoint expected;
    };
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
        if (c.width < W && c.height < H) {
            EXPECT_GE(at.x, 0);
            EXPECT_GE(at.y, 0);
            EXPECT_LE(at.x + c.width, W);
            EXPECT_LE(at.y + c.height, H);
            const bool overlaps =
                at.x < box.right && at.x + c.width > box.left && at.y < box.bottom && at.y + c.height > box.top;
            EXPECT_FALSE(overlaps);
        }
    }
}
