// The window's messages as a session's strokes, without a window: which kind of
// message measures which contact, on which clock, and the screen measured on.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ContactMessages.h"
#include "window/MeasuringFeed.h"

namespace {

constexpr int W = 1000, H = 800;

// A message as the window gets it; `clock` is the time the window reads as it
// arrives (the mouse's only clock), contact times ride on the contact.
struct Step {
    UINT message;
    WPARAM flags;
    CPoint pt;
    double clock;
    bool touch = false;
    CONTACT contact = {};
};

Step Mouse(UINT message, WPARAM flags, CPoint pt, double clock)
{
    return Step{message, flags, pt, clock};
}

// A contact message of contact `id` on device 7, and the primary's mouse
// message made from it, as the window system sends them.
std::vector<Step> Touch(UINT message, std::int64_t id, CPoint pt, std::uint32_t time, bool primary = true)
{
    std::vector<Step> steps;
    for (const MSG& msg : testing_support::ContactMessages(message, CONTACT{id, 7, pt, time, primary})) {
        steps.push_back(Step{msg.message, msg.wParam, msg.pt, 99999, true, msg.contact});
    }
    return steps;
}

class MeasuringFeedTest : public ::testing::Test {
protected:
    void Feed(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            MSG msg{s.message, s.flags, 0, s.pt, s.touch};
            msg.contact = s.contact;
            feed.Feed(msg, s.clock);
        }
    }

    measure::Session session{measure::Screen{W, H, 10, {}}};
    window::MeasuringFeed feed{session};
};

}  // namespace

TEST_F(MeasuringFeedTest, TheMouseIsOneStrokeFromTheLeftButtonAloneToItsReleaseOnTheWindowsClock)
{
    Feed({Mouse(WM_MOUSEMOVE, 0, {50, 50}, 5),  // no button: no stroke
          Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {60, 60}, 6), Mouse(WM_MOUSEMOVE, MK_LBUTTON, {70, 70}, 7),
          Mouse(WM_LBUTTONUP, 0, {80, 80}, 8),  // a press with Shift measures nothing
          Mouse(WM_LBUTTONDOWN, MK_LBUTTON, {100, 200}, 10), Mouse(WM_MOUSEMOVE, MK_LBUTTON, {100, 300}, 20),
          Mouse(WM_LBUTTONUP, 0, {100, 400}, 30), Mouse(WM_MOUSEMOVE, 0, {100, 500}, 40)});
    ASSERT_EQ(session.Strokes().size(), 1u);
    const measure::StrokeRecord& stroke = session.Strokes()[0];
    EXPECT_EQ(stroke.device, "mouse");
    EXPECT_EQ(stroke.contact, (measure::ContactKey{-1, 0}));
    EXPECT_TRUE(stroke.primary);
    ASSERT_EQ(stroke.samples.size(), 3u);
    EXPECT_EQ(stroke.samples[0].y, 200.0f);
    EXPECT_EQ(stroke.samples[0].tMs, 10.0);
    EXPECT_EQ(stroke.samples[2].y, 400.0f);
    EXPECT_EQ(stroke.samples[2].tMs, 30.0);
}

TEST_F(MeasuringFeedTest, ADoubleClickBeginsAStrokeAndCancelModeCutsTheMouseShortAtItsTime)
{
    Feed({Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, {300, 300}, 100), Mouse(WM_MOUSEMOVE, MK_LBUTTON, {301, 300}, 400),
          Mouse(WM_CANCELMODE, 0, {301, 300}, 1100),
          // After the cut nothing more of the mouse is measured until a new press.
          Mouse(WM_MOUSEMOVE, MK_LBUTTON, {500, 300}, 1200), Mouse(WM_LBUTTONUP, 0, {500, 300}, 1300)});
    ASSERT_EQ(session.Strokes().size(), 1u);
    const measure::StrokeRecord& stroke = session.Strokes()[0];
    EXPECT_EQ(stroke.samples.size(), 2u);
    EXPECT_EQ(stroke.samples.back().x, 301.0f);
    EXPECT_EQ(stroke.figures.kind, measure::StrokeKind::Hold) << "held still from 100 ms to the cut at 1100 ms";
}

// The primary arrives twice, as contact messages and as the mouse messages the
// window draws it from; it is measured once, from its contact messages, with
// its device, its id and their times, never as the mouse.
TEST_F(MeasuringFeedTest, EveryTouchContactIsMeasuredFromItsContactMessagesAlone)
{
    for (const auto& steps :
         {Touch(WM_CONTACTDOWN, 1, {200, 200}, 1000), Touch(WM_CONTACTDOWN, 2, {600, 600}, 1004, false),
          Touch(WM_CONTACTUPDATE, 1, {200, 260}, 1010), Touch(WM_CONTACTUPDATE, 2, {600, 660}, 1012, false),
          Touch(WM_CONTACTUP, 2, {600, 700}, 1020, false), Touch(WM_CONTACTUP, 1, {200, 300}, 1030)}) {
        Feed(steps);
    }
    ASSERT_EQ(session.Strokes().size(), 2u);
    EXPECT_EQ(session.ContactsMost(), 2);
    struct Expected {
        measure::ContactKey contact;
        bool primary;
        float lastY;
        double lastMs;
    };
    const Expected expected[] = {{{7, 2}, false, 700, 1020}, {{7, 1}, true, 300, 1030}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const measure::StrokeRecord& stroke = session.Strokes()[i];
        EXPECT_EQ(stroke.contact, expected[i].contact);
        EXPECT_EQ(stroke.primary, expected[i].primary);
        EXPECT_EQ(stroke.device, "touch 7") << "no device of id 7 is known";
        ASSERT_EQ(stroke.samples.size(), 3u);
        EXPECT_EQ(stroke.samples.back().y, expected[i].lastY);
        EXPECT_EQ(stroke.samples.back().tMs, expected[i].lastMs);
    }
}

TEST_F(MeasuringFeedTest, ACancelledContactIsMeasuredUpToTheCancelsTime)
{
    for (const auto& steps : {Touch(WM_CONTACTDOWN, 1, {400, 300}, 5000), Touch(WM_CONTACTUPDATE, 1, {401, 300}, 5400),
                              Touch(WM_CONTACTCANCEL, 1, {400, 300}, 5600),
                              // The finger's further moves and its lift go nowhere.
                              Touch(WM_CONTACTUPDATE, 1, {480, 300}, 6100), Touch(WM_CONTACTUP, 1, {480, 300}, 6200)}) {
        Feed(steps);
    }
    ASSERT_EQ(session.Strokes().size(), 1u);
    // Still for 600 ms up to the cancel: a tap, on the contact's clock, not the window's.
    EXPECT_EQ(session.Strokes()[0].figures.kind, measure::StrokeKind::Tap);
    EXPECT_EQ(session.Strokes()[0].samples.size(), 2u);
}

TEST_F(MeasuringFeedTest, OtherMessagesMeasureNothing)
{
    Feed({Mouse(WM_KEYDOWN, 'C', {}, 1), Mouse(WM_PAINT, 0, {}, 2), Mouse(WM_CONTEXTMENU, 0, {10, 10}, 3),
          Mouse(WM_TIMER, 0, {}, 4), Mouse(WM_LBUTTONUP, 0, {10, 10}, 5)});
    EXPECT_TRUE(session.Strokes().empty());
}

TEST(MeasuringFeed, TheStatedPanelSizeGoesBeforeTheScreensOwn)
{
    measure::Session session{measure::Screen{}};
    window::MeasuringFeed feed{session};
    EXPECT_FALSE(feed.ScreenOf(W, H, 10).size.Known()) << "neither is known";
    feed.SetScreenSize(measure::Millimetres{500, 400});
    EXPECT_DOUBLE_EQ(feed.ScreenOf(W, H, 10).size.MmPerPixelX(), 0.5);
    feed.SetMeasuring(measure::Limits{}, measure::Millimetres{250, 200});
    const measure::Screen screen = feed.ScreenOf(W, H, 5);
    EXPECT_EQ(screen.width, W);
    EXPECT_EQ(screen.height, H);
    EXPECT_EQ(screen.tolerancePerMille, 5);
    EXPECT_DOUBLE_EQ(screen.size.MmPerPixelX(), 0.25);
    EXPECT_DOUBLE_EQ(screen.size.MmPerPixelY(), 0.25);
}

TEST(MeasuringFeed, AnUnnamedDeviceIsNamedByItsId)
{
    EXPECT_EQ(window::MeasuringFeed::DeviceName(7), "touch 7");
    EXPECT_EQ(window::MeasuringFeed::DeviceName(-3), "touch -3");
}

// The panel's health hears every contact the session does, on the same clock:
// a contact lost while moving and found again ahead of it is a break where it
// lifted, and the mouse's samples land in the coverage as a finger's do.
TEST(MeasuringFeed, ThePanelsHealthIsFedTheSessionsSamples)
{
    measure::Session session{measure::Screen{W, H, 10, {}}};
    health::Tracker tracker{measure::Screen{W, H, 10, {}}};
    window::MeasuringFeed feed{session, &tracker};
    const auto feedAll = [&](const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            MSG msg{s.message, s.flags, 0, s.pt, s.touch};
            msg.contact = s.contact;
            feed.Feed(msg, s.clock);
        }
    };
    // 96 pixels per inch: 15 px in 10 ms is about 400 mm/s, 15 px about 4 mm.
    feedAll(Touch(WM_CONTACTDOWN, 1, {100, 400}, 1000));
    for (int i = 1; i <= 10; ++i) {
        feedAll(Touch(WM_CONTACTUPDATE, 1, {100 + 15 * i, 400}, 1000 + 10 * static_cast<std::uint32_t>(i)));
    }
    feedAll(Touch(WM_CONTACTUP, 1, {250, 400}, 1100));
    feedAll(Touch(WM_CONTACTDOWN, 2, {265, 400}, 1180));
    feedAll(Touch(WM_CONTACTUP, 2, {300, 400}, 1250));
    feedAll({Mouse(WM_LBUTTONDOWN, MK_LBUTTON, {W - 1, H - 1}, 2000), Mouse(WM_LBUTTONUP, 0, {W - 1, H - 1}, 2100)});

    ASSERT_EQ(session.Strokes().size(), 3u);
    ASSERT_EQ(tracker.Breaks().Count(), 1u);
    const health::Event& lost = tracker.Breaks().Entries()[0];
    EXPECT_EQ(lost.contact, (measure::ContactKey{7, 1}));
    EXPECT_EQ(lost.at.xPx, 250);
    EXPECT_EQ(lost.at.tMs, 1100);
    const health::Coverage& coverage = tracker.GetCoverage();
    EXPECT_TRUE(coverage.Touched(coverage.Columns() - 1, coverage.Rows() - 1)) << "the mouse's press";
}
