// The window's measuring: which messages feed the session and how, and the
// results overlay and the labels the keys switch.
#include <gtest/gtest.h>

#include "pattern/PatternGeometry.h"
#include "tests/support/ContactMessages.h"
#include "tests/support/Events.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"

using namespace testing_support;

namespace {

constexpr int W = 1000, H = 800;

class Measuring : public WindowTest<W, H> {
protected:
    const measure::Session& Session() { return w.dlg.GetSession(); }
    // A contact message of contact `id` on device 7, and the primary's mouse message after it.
    void Contact(UINT message, std::int64_t id, CPoint p, std::uint32_t time, bool primary = true)
    {
        for (const MSG& msg : ContactMessages(message, CONTACT{id, 7, p, time, primary})) {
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

TEST_F(Measuring, APanelAtSixtyHertzPassesTheSixtyHertzLimitInEveryStroke)
{
    // Contacts stamped as the window system stamps them, in whole ms: each
    // stroke 20 samples 1000/60 ms apart, starting at a different point
    // between two ticks, so that some measure just below 60 Hz.
    const int column = pattern::ReferenceLines(W, H, 10)[2].position;
    int measuredBelow = 0;
    for (int stroke = 0; stroke < 20; ++stroke) {
        SCOPED_TRACE(stroke);
        const double t0 = 10000 + stroke * 1000 + stroke / 20.0;
        const auto at = [&](int i) { return static_cast<std::uint32_t>(t0 + i * 1000 / 60.0); };
        Contact(WM_CONTACTDOWN, 1, {column, 100}, at(0));
        for (int i = 1; i < 19; ++i) {
            Contact(WM_CONTACTUPDATE, 1, {column, 100 + 30 * i}, at(i));
        }
        Contact(WM_CONTACTUP, 1, {column, 100 + 30 * 19}, at(19));
        ASSERT_EQ(Session().Strokes().size(), static_cast<std::size_t>(stroke + 1));
        const measure::StrokeFigures& f = Session().Strokes().back().figures;
        ASSERT_TRUE(f.reportRateHz);
        EXPECT_FALSE(f.failed.Has(measure::Limit::ReportRate)) << *f.reportRateHz << " Hz";
        EXPECT_EQ(f.verdict, measure::Verdict::Pass);
        measuredBelow += *f.reportRateHz < 60 ? 1 : 0;
    }
    EXPECT_GT(measuredBelow, 0) << "no stroke measured below the limit: the clock's edge is not reached";
}
