// The wipe step in the window's feed: a wipe goes through the quit box and the
// clear zone without ending or going back, and a tap there still does.
#include <gtest/gtest.h>

#include <vector>

#include "check/Check.h"
#include "pattern/PatternGeometry.h"
#include "window/CheckFeed.h"
#include "window/MeasuringFeed.h"

namespace {

// Plays mouse strokes into a check on a 1000 by 800 panel and looks at the step it has reached.
// Send passes each message to the measuring feed and then, with the shared session, to the check
// feed, whose reply says whether to destroy the window. Path builds strokes out of Send, and
// TraceTheLines uses Path to carry the check past its line steps to the wipe, where the test
// proper starts.
constexpr int W = 1000, H = 800;

measure::Screen Panel()
{
    return measure::Screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
}

class WipeFeed : public ::testing::Test {
protected:
    WipeFeed()
    {
        check::CheckConfig config{0, 0, true};
        config.wipe = true;
        feed.emplace(check::Check(Panel(), {}, config, 0), 0);
    }

    window::CheckFeed::Reply Send(UINT message, CPoint pt)
    {
        now += 8;
        const MSG msg{message, message == WM_LBUTTONUP ? WPARAM{0} : MK_LBUTTON, 0, pt};
        measuring.Feed(msg, now);
        return feed->Feed(msg, session, now);
    }
    // A mouse stroke through `points` in 4-pixel steps; the release's reply.
    window::CheckFeed::Reply Path(const std::vector<CPoint>& points)
    {
        Send(WM_LBUTTONDOWN, points.front());
        for (std::size_t p = 1; p < points.size(); ++p) {
            const CPoint from = points[p - 1], to = points[p];
            // Integer division: (500, 700) to (900, 700) takes 400 / 4 = 100 moves, while (900,
            // 700) to (901, 701) takes none and so is a bare press and release, which the test
            // uses as a tap.
            const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 4;
            for (int i = 1; i <= steps; ++i) {
                Send(WM_MOUSEMOVE, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
            }
        }
        return Send(WM_LBUTTONUP, points.back());
    }
    void TraceTheLines()
    {
        for (const auto& line : pattern::ReferenceLines(W, H, 10)) {
            const int at = line.position;
            Path(line.axis == pattern::Axis::Vertical ? std::vector<CPoint>{{at, 20}, {at, H - 21}}
                                                      : std::vector<CPoint>{{20, at}, {W - 21, at}});
        }
    }
    const check::Check& Check() const { return feed->GetCheck(); }

    // Members are initialised in the order of declaration, and measuring is built from session, so
    // session has to come first.
    measure::Session session{Panel()};
    window::MeasuringFeed measuring{session};
    std::optional<window::CheckFeed> feed;
    double now = 1000;
};

}  // namespace

TEST_F(WipeFeed, AWipeThroughTheZonesGoesOnAndATapThereStillEndsOrGoesBack)
{
    TraceTheLines();
    // Fatal on failure, because the paths below are meant for the wipe and would be judged
    // differently in a line step.
    ASSERT_EQ(Check().Steps()[Check().Current()].kind, check::StepKind::Wipe);
    const std::size_t wipe = Check().Current();
    struct Case {
        const char* name;
        std::vector<CPoint> path;
    };
    const Case wipes[] = {
        {"into the quit box and out", {{500, 700}, {900, 700}, {500, 650}}},
        {"from the quit box out and back into it", {{900, 700}, {300, 700}, {905, 705}}},
        {"from the clear zone out and back into it", {{900, 100}, {300, 100}, {905, 105}}},
    };
    for (const Case& c : wipes) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Path(c.path).destroy);
        EXPECT_EQ(Check().GetState(), check::State::Running);
        EXPECT_EQ(Check().Current(), wipe);
    }
    EXPECT_GT(Check().WipeCoverage().TouchedCount(), 0) << "the wipe's strokes touched cells";
    Path({{900, 100}, {901, 101}});
    EXPECT_EQ(Check().Current(), wipe - 1) << "a tap in the clear zone goes back";
    // The step back lands on the last reference line, which has to be drawn again to return to the
    // wipe. The stroke below is horizontal, so it relies on that line being horizontal too.
    const int last = pattern::ReferenceLines(W, H, 10).back().position;
    Path({{20, last}, {W - 21, last}});
    ASSERT_EQ(Check().Current(), wipe) << "the last line again, and the wipe afresh";
    EXPECT_EQ(Check().WipeCoverage().TouchedCount(), 0);
    EXPECT_TRUE(Path({{900, 700}, {901, 701}}).destroy) << "a tap in the quit box";
    EXPECT_EQ(Check().GetState(), check::State::Aborted);
}
