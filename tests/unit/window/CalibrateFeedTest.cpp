// The calibration's handling of the window's messages, without a window: the
// mouse (where allowed) taps through a real measuring into a real session,
// and the replies say what the window would do.
#include <gtest/gtest.h>

#include <cmath>

#include "calibrate/Calibration.h"
#include "window/CalibrateFeed.h"
#include "window/MeasuringFeed.h"

namespace {

using Reply = window::CalibrateFeed::Reply;

constexpr int W = 1000, H = 800;
constexpr Reply kTaken{true, false, false};

measure::Screen Panel()
{
    return measure::Screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
}

MSG Mouse(UINT message, CPoint pt)
{
    return MSG{message, message == WM_LBUTTONUP ? WPARAM{0} : MK_LBUTTON, 0, pt};
}

class CalibrateFeedTest : public ::testing::Test {
protected:
    void Start(bool allowMouse = true, double verdictMs = 0, double timeoutMs = 0)
    {
        feed.emplace(calibrate::Calibration(Panel(), {}, timeoutMs, now), session.StrokesMeasured(), verdictMs,
                     allowMouse);
    }
    Reply Send(const MSG& msg)
    {
        now += 8;
        if (!feed->Refuses(msg)) {
            measuring.Feed(msg, now);
        }
        return feed->Feed(msg, session, now);
    }
    // A press and a release `moved` pixels to the right of it; the release's reply.
    Reply Tap(CPoint at, int moved = 0)
    {
        Send(Mouse(WM_LBUTTONDOWN, at));
        if (moved) {
            Send(Mouse(WM_MOUSEMOVE, {at.x + moved / 2, at.y}));
        }
        return Send(Mouse(WM_LBUTTONUP, {at.x + moved, at.y}));
    }
    // The target due, 12 pixels (3 mm) right and 4 below, where this panel puts it.
    Reply TapDue()
    {
        const calibrate::Point t = *Calibration().DueTarget();
        return Tap(CPoint(static_cast<int>(t.x) + 12, static_cast<int>(t.y) + 4));
    }
    const calibrate::Calibration& Calibration() const { return feed->GetCalibration(); }

    measure::Session session{Panel()};
    window::MeasuringFeed measuring{session};
    std::optional<window::CalibrateFeed> feed;
    double now = 1000;
};

}  // namespace

TEST_F(CalibrateFeedTest, TapsCountWhereTheyLandedAndTheVerdictScreenClosesOnATap)
{
    Start(true, 0);
    for (int i = 0; i < calibrate::kFitTaps + calibrate::kProofTaps - 1; ++i) {
        const Reply reply = TapDue();
        EXPECT_TRUE(reply.repaint) << i;  // the ring moves to the next target
        EXPECT_FALSE(reply.verdict);
    }
    const Reply last = TapDue();
    EXPECT_TRUE(last.verdict);
    EXPECT_TRUE(feed->VerdictShown());
    EXPECT_EQ(Calibration().GetState(), calibrate::State::Passed);
    // The landings were 3 mm and 1 mm off: the fit takes exactly that away.
    EXPECT_NEAR(Calibration().Before().largestMm, std::hypot(3.0, 1.0), 0.2);
    EXPECT_LT(Calibration().After().largestMm, 0.2);
    EXPECT_FALSE(Send(Mouse(WM_LBUTTONDOWN, {500, 400})).destroy);
    EXPECT_TRUE(Send(Mouse(WM_LBUTTONUP, {500, 400})).destroy);
}

TEST_F(CalibrateFeedTest, ATraceIsNoTapAndTheZonesAndKeysGoBackOrAbort)
{
    Start();
    TapDue();
    TapDue();
    ASSERT_EQ(Calibration().DueIndex(), 2);
    EXPECT_TRUE(Tap(CPoint(300, 300), 40).repaint);  // 10 mm: no tap
    EXPECT_TRUE(feed->NotATap());
    EXPECT_EQ(Calibration().DueIndex(), 2);
    // The clear zone, at the top right, goes back a tap; so does Backspace.
    Tap(CPoint(W - 100, 100));
    EXPECT_EQ(Calibration().DueIndex(), 1);
    EXPECT_EQ(feed->Key(VK_BACK), (Reply{true, false, true}));
    EXPECT_EQ(Calibration().DueIndex(), 0);
    // Escape twice aborts, and the window ends.
    EXPECT_EQ(feed->Key(VK_ESCAPE), (Reply{true, false, true}));
    EXPECT_TRUE(Calibration().EscapeArmed());
    EXPECT_TRUE(feed->Key(VK_ESCAPE).destroy);
    EXPECT_EQ(Calibration().GetState(), calibrate::State::Aborted);

    // A tap in the quit box aborts too.
    Start();
    TapDue();
    EXPECT_TRUE(Tap(CPoint(W - 100, H - 100)).destroy);
    EXPECT_EQ(Calibration().GetState(), calibrate::State::Aborted);
}

TEST_F(CalibrateFeedTest, TheMouseIsRefusedUnlessAllowedAndTheTimeoutEndsIt)
{
    Start(false, 0, 5000);
    // Taken, and the screen says a finger is wanted.
    EXPECT_EQ(Send(Mouse(WM_LBUTTONDOWN, {100, 100})), (Reply{true, false, true}));
    EXPECT_EQ(Send(Mouse(WM_LBUTTONUP, {100, 100})), kTaken);
    EXPECT_TRUE(feed->MouseRefused());
    EXPECT_EQ(session.StrokesMeasured(), 0u);
    EXPECT_EQ(Calibration().FitPairs().size(), 0u);
    EXPECT_EQ(Send(MSG{WM_CONTEXTMENU, 0, 0, {10, 10}}), kTaken);
    now += 5000;
    EXPECT_TRUE(Send(MSG{WM_TIMER, 0, 0, {}}).destroy);
    EXPECT_EQ(Calibration().GetState(), calibrate::State::TimedOut);
}
