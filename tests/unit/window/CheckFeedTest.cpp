// The guided check's handling of the window's messages, without a window: the
// messages go through the real measuring into a real session, as the window
// sends them, and the replies say what the window would do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "check/CheckTexts.h"
#include "check/Steps.h"
#include "check/Verdict.h"
#include "pattern/PatternGeometry.h"
#include "report/Report.h"
#include "window/CheckFeed.h"
#include "window/MeasuringFeed.h"

namespace window {

void PrintTo(const CheckFeed::Reply& r, std::ostream* os)
{
    *os << "{taken " << r.taken << ", destroy " << r.destroy << ", repaint " << r.repaint << ", verdict " << r.verdict
        << ", repaint now " << r.repaintNow << "}";
}

}  // namespace window

namespace {

using Reply = window::CheckFeed::Reply;

constexpr int W = 1000, H = 800;
constexpr Reply kNothing{false, false, false};
constexpr Reply kTaken{true, false, false};
constexpr Reply kRepaint{false, false, true};
constexpr Reply kDestroy{false, true, false};

measure::Screen Panel()
{
    return measure::Screen{W, H, 10, measure::PhysicalSize::FromMillimetres({250, 200}, W, H)};
}

// The mouse stands in for a finger unless a test says otherwise.
check::Check NewCheck(check::CheckConfig config = {5, 0, true})
{
    return check::Check(Panel(), {}, config, 0);
}

MSG Plain(UINT message)
{
    return MSG{message, 0, 0, {}};
}

MSG Mouse(UINT message, CPoint pt)
{
    return MSG{message, message == WM_LBUTTONUP ? WPARAM{0} : MK_LBUTTON, 0, pt};
}

MSG Contact(UINT message, std::int64_t id, bool primary = true)
{
    MSG msg{message, 0, 0, {500, 400}, true};
    msg.contact = CONTACT{id, 7, {500, 400}, 0, primary};
    return msg;
}

class CheckFeedTest : public ::testing::Test {
protected:
    void Start(check::Check check, double verdictMs = 0)
    {
        feed.emplace(std::move(check), session.StrokesMeasured(), verdictMs);
    }

    // Measured first, unless the check refuses it, then the check's, as the window does; the last reply.
    Reply Send(const MSG& msg)
    {
        now += 8;
        if (!feed || !feed->Refuses(msg)) {
            measuring.Feed(msg, now);
        }
        return feed->Feed(msg, session, now);
    }
    // A mouse stroke from `from` to `to` in 4-pixel steps; the release's reply.
    Reply Drag(CPoint from, CPoint to)
    {
        Send(Mouse(WM_LBUTTONDOWN, from));
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 4;
        for (int i = 1; i < steps; ++i) {
            Send(Mouse(WM_MOUSEMOVE, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
        }
        return Send(Mouse(WM_LBUTTONUP, to));
    }
    // Along reference line 0, a vertical line, over 95 % of its length.
    Reply TraceFirstLine()
    {
        const int x = pattern::ReferenceLines(W, H, 10)[0].position;
        return Drag({x, 20}, {x, H - 21});
    }
    const check::Check& Check() const { return feed->GetCheck(); }

    measure::Session session{Panel()};
    window::MeasuringFeed measuring{session};
    std::optional<window::CheckFeed> feed;
    double now = 1000;
};

}  // namespace

TEST_F(CheckFeedTest, TheMenuIsTakenAndEveryContactDownOrEndedIsCounted)
{
    Start(NewCheck());
    struct Case {
        MSG msg;
        Reply reply;
        int down;
    };
    const Case cases[] = {
        {MSG{WM_CONTEXTMENU, 0, 0, {10, 10}}, kTaken, 0},
        {Contact(WM_CONTACTDOWN, 1), kRepaint, 1},
        {Contact(WM_CONTACTDOWN, 2, false), kRepaint, 2},
        {Contact(WM_CONTACTUP, 2, false), kRepaint, 1},
        {Contact(WM_CONTACTCANCEL, 1), kRepaint, 0},
        {Contact(WM_CONTACTUP, 3), kNothing, 0},  // a lift never seen landing: none go below zero
        {Plain(WM_PAINT), kNothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg.message);
        EXPECT_EQ(Send(c.msg), c.reply);
        EXPECT_EQ(feed->ContactsDown(), c.down);
        EXPECT_EQ(Check().ContactsDown(), c.down);
    }
}

TEST_F(CheckFeedTest, ThePrimarysStrokesAreStepsAndTapsInTheZonesGoBackOrAbort)
{
    Start(NewCheck());
    EXPECT_EQ(TraceFirstLine(), kRepaint);
    ASSERT_EQ(Check().Current(), 1u);
    EXPECT_EQ(Check().Outcomes()[0].verdict, check::StepVerdict::Pass);
    // Another finger's stroke is no step.
    Send(Contact(WM_CONTACTDOWN, 1, false));
    Send(Contact(WM_CONTACTUP, 1, false));
    EXPECT_EQ(session.Strokes().size(), 2u);
    EXPECT_EQ(Check().Current(), 1u);
    EXPECT_EQ(Drag({900, 100}, {901, 101}), kRepaint) << "a tap in the clear zone";
    EXPECT_EQ(Check().Current(), 0u);
    EXPECT_EQ(Drag({900, 700}, {901, 701}), kDestroy) << "a tap in the quit box";
    EXPECT_EQ(Check().GetState(), check::State::Aborted);
}

// Only touch counts where the check wants a finger: the mouse is measured for
// nothing, reaches no handler, and the instruction's place says why until a
// finger lands.
TEST_F(CheckFeedTest, AMousePressIsRefusedUnlessTheMouseIsAllowedAndTheInstructionSaysSo)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        session = measure::Session{Panel()};
        Start(NewCheck({5, 0, allowed}));
        // Allowed, the mouse's button stands in for one finger down.
        EXPECT_EQ(Send(Mouse(WM_LBUTTONDOWN, {10, 10})), allowed ? kRepaint : (Reply{true, false, true}));
        EXPECT_EQ(Check().ContactsDown(), allowed ? 1 : 0);
        EXPECT_EQ(Send(Mouse(WM_MOUSEMOVE, {12, 10})), allowed ? kNothing : kTaken);
        EXPECT_EQ(Send(Mouse(WM_LBUTTONUP, {14, 10})), allowed ? kRepaint : kTaken);
        EXPECT_EQ(feed->MouseRefused(), !allowed);
        EXPECT_EQ(session.Strokes().size(), allowed ? 1u : 0u);
        TraceFirstLine();
        EXPECT_EQ(Check().Current(), allowed ? 1u : 0u);
        // The mouse's first stroke, a tap on a line step, cost no try.
        EXPECT_EQ(Check().Outcomes()[0].tries, allowed ? 1 : 0);
        if (!allowed) {
            // The primary finger's own mouse messages are touch, and a finger ends the refusal.
            MSG primary = Mouse(WM_LBUTTONDOWN, {10, 10});
            primary.touch = true;
            EXPECT_FALSE(feed->Refuses(primary));
            EXPECT_EQ(Send(Contact(WM_CONTACTDOWN, 1)), kRepaint);
            EXPECT_FALSE(feed->MouseRefused());
        }
    }
    const std::string refusal = check::CheckTexts{}.Get(check::TextId::MouseRefused);
    EXPECT_NE(refusal.find("finger"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("--allow-mouse"), std::string::npos) << refusal;
}

TEST_F(CheckFeedTest, StrokesFinishedBeforeTheCheckBeganAreNotItsOwn)
{
    // A tap in the quit box, which would abort the check it were fed to.
    measuring.Feed(Mouse(WM_LBUTTONDOWN, {900, 700}), now);
    measuring.Feed(Mouse(WM_LBUTTONUP, {900, 700}), now);
    Start(NewCheck());
    EXPECT_EQ(Send(Plain(WM_PAINT)), kNothing);
    EXPECT_TRUE(Check().Running());
}

// A session full to its cap before the check began: the lines' traces take
// their own places, the taps have none left and are judged all the same, and
// the report's steps name only strokes it holds.
TEST_F(CheckFeedTest, ACheckGoesOnPastTheSessionsCap)
{
    while (session.StrokesDropped() == 0) {
        measuring.Feed(Mouse(WM_LBUTTONDOWN, {500, 300}), now);
        measuring.Feed(Mouse(WM_LBUTTONUP, {500, 300}), now);
    }
    Start(NewCheck());
    const auto steps = check::CheckSteps(W, H, 10);
    for (int i = 0; i < check::kLineSteps; ++i) {
        const int lineIndex = steps[static_cast<std::size_t>(i)].lineIndex;
        const pattern::ReferenceLine line = pattern::ReferenceLines(W, H, 10)[static_cast<std::size_t>(lineIndex)];
        const bool vertical = line.axis == pattern::Axis::Vertical;
        Drag(vertical ? CPoint(line.position, 20) : CPoint(20, line.position),
             vertical ? CPoint(line.position, H - 21) : CPoint(W - 21, line.position));
        ASSERT_EQ(Check().Current(), static_cast<std::size_t>(i + 1));
    }
    for (int i = 0; i < check::kTapSteps; ++i) {
        const measure::Crossing at = steps[static_cast<std::size_t>(check::kLineSteps + i)].target;
        Drag(CPoint(at.x, at.y), CPoint(at.x, at.y));
        ASSERT_EQ(Check().Current(), static_cast<std::size_t>(check::kLineSteps + i + 1)) << "tap " << i;
    }
    EXPECT_EQ(session.Strokes().size(), measure::kMaxStrokes);
    EXPECT_EQ(session.StrokesDropped(), 1u + check::kTapSteps);

    const report::ReportAdditions additions = check::CheckAdditions(Check(), session);
    const nlohmann::json r = nlohmann::json::parse(report::ReportJson(session, {}, {}, &additions));
    for (int i = 0; i < check::kLineSteps + check::kTapSteps; ++i) {
        SCOPED_TRACE(i);
        const nlohmann::json& step = r["steps"][static_cast<std::size_t>(i)];
        EXPECT_EQ(step["verdict"], "pass");
        if (i < check::kLineSteps) {
            EXPECT_EQ(step["counted"],
                      r["lines"][static_cast<std::size_t>(steps[static_cast<std::size_t>(i)].lineIndex)]["stroke"]);
        } else {
            EXPECT_TRUE(step["stroke"].empty());
            EXPECT_TRUE(step["counted"].is_null());
        }
    }
}

TEST_F(CheckFeedTest, EveryKeyIsTakenAndEscapeTwiceOrBackspaceAreTheChecks)
{
    Start(NewCheck());
    TraceFirstLine();
    struct Case {
        WPARAM key;
        Reply reply;
        std::size_t step;
        check::State state;
    };
    const Case cases[] = {
        {'C', kTaken, 1, check::State::Running},
        {VK_BACK, {true, false, true}, 0, check::State::Running},
        {VK_ESCAPE, {true, false, true}, 0, check::State::Running},  // armed, which the screen says
        {VK_ESCAPE, {true, true, false}, 0, check::State::Aborted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(feed->Key(c.key), c.reply);
        EXPECT_EQ(Check().Current(), c.step);
        EXPECT_EQ(Check().GetState(), c.state);
    }
}

// The verdict shows at the message after the last step's verdict; only a press
// that began on it, Enter or Escape end it.
TEST_F(CheckFeedTest, TheVerdictScreenTakesThePointerAndEndsOnATapBegunOnIt)
{
    check::Check done = NewCheck();
    check::StepOutcome passed;
    passed.verdict = check::StepVerdict::Pass;
    done.Restore(std::vector<check::StepOutcome>(done.Steps().size(), passed), check::State::Failed);
    Start(std::move(done));
    EXPECT_FALSE(feed->VerdictShown());
    const struct {
        MSG msg;
        Reply reply;
    } cases[] = {
        // The last step's lift: not taken, not ending; the verdict is known from here.
        {Mouse(WM_LBUTTONUP, {500, 400}), {false, false, true, true}},
        // The verdict screen is repainted when what the check shows moves on:
        // its step past the last, a contact down.
        {Mouse(WM_MOUSEMOVE, {510, 400}), {true, false, true}},
        {Mouse(WM_LBUTTONUP, {510, 400}), kTaken},
        {Contact(WM_CONTACTDOWN, 1), kRepaint},
        {Mouse(WM_LBUTTONDOWN, {500, 400}), kTaken},
        {Mouse(WM_LBUTTONUP, {500, 400}), {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msg.message);
        EXPECT_EQ(Send(c.msg), c.reply);
        EXPECT_TRUE(feed->VerdictShown());
    }
    EXPECT_EQ(Check().GetState(), check::State::Passed);
    EXPECT_EQ(feed->Key('C'), kTaken);
    EXPECT_EQ(feed->Key(VK_RETURN), (Reply{true, true, false}));
    EXPECT_EQ(feed->Key(VK_ESCAPE), (Reply{true, true, false}));
}

namespace {

// A check already judged, as the window holds it once every step has its verdict.
check::Check Judged()
{
    check::Check done = NewCheck({5, 2000});
    check::StepOutcome passed;
    passed.verdict = check::StepVerdict::Pass;
    done.Restore(std::vector<check::StepOutcome>(done.Steps().size(), passed), check::State::Passed);
    return done;
}

}  // namespace

// The verdict screen closes at the first wake-up due after its time, and never
// by itself when it has none: the check's own wake-up, left from its timeout,
// does not close it.
TEST_F(CheckFeedTest, TheVerdictScreenClosesByItselfAtTheWakeUpAfterItsTime)
{
    const struct {
        double verdictMs;
        double timerAfterMs;  // since the verdict showed
        bool destroy;
    } cases[] = {{1000, 500, false}, {1000, 1000, true}, {1000, 90000, true}, {0, 90000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.verdictMs) + " ms, the wake-up after " + std::to_string(c.timerAfterMs));
        Start(Judged(), c.verdictMs);
        EXPECT_EQ(Send(Plain(WM_PAINT)), (Reply{false, false, true, true}));
        const double shownAt = now;
        EXPECT_EQ(feed->VerdictDueMs(), c.verdictMs > 0 ? std::optional<double>(shownAt + c.verdictMs) : std::nullopt);
        now = shownAt + c.timerAfterMs - 8;  // Send moves the clock on by 8 ms
        EXPECT_EQ(Send(Plain(WM_TIMER)).destroy, c.destroy);
    }
}

TEST_F(CheckFeedTest, TheWakeUpPastTheTimeoutEndsTheWindow)
{
    Start(NewCheck({5, 2000, true}));
    now = 1000;
    EXPECT_EQ(Send(Plain(WM_TIMER)), kNothing);
    EXPECT_TRUE(Check().Running());
    now = 2500;
    EXPECT_EQ(Send(Plain(WM_TIMER)), kDestroy);
    EXPECT_EQ(Check().GetState(), check::State::TimedOut);
}

// A failed try's trace stays on the screen until the next stroke starts: the
// press (the mouse's or a finger's) repaints it away at once, before the new
// stroke draws its start mark; a stray tap after it costs no try.
TEST_F(CheckFeedTest, AFailedTrysTraceIsKeptUntilTheNextStrokeStarts)
{
    const int x = pattern::ReferenceLines(W, H, 10)[0].position + 16;  // 4 mm right of the first line
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger);
        session = measure::Session{Panel()};
        Start(NewCheck());
        EXPECT_EQ(Drag({x, 20}, {x, H - 21}), kRepaint);
        EXPECT_EQ(feed->KeptTrace(), std::optional<std::size_t>(0));
        EXPECT_EQ(Check().Outcomes()[0].tries, 1);
        const Reply pressed = Send(finger ? Contact(WM_CONTACTDOWN, 1) : Mouse(WM_LBUTTONDOWN, {500, 400}));
        EXPECT_TRUE(pressed.repaint);
        EXPECT_TRUE(pressed.repaintNow);
        EXPECT_EQ(feed->KeptTrace(), std::nullopt);
        Send(finger ? Contact(WM_CONTACTUP, 1) : Mouse(WM_LBUTTONUP, {500, 400}));
        EXPECT_EQ(Check().Outcomes()[0].tries, 1);
        EXPECT_EQ(Send(Mouse(WM_LBUTTONDOWN, {400, 300})).repaintNow, false) << "nothing kept to take away";
        Send(Mouse(WM_LBUTTONUP, {400, 300}));
        EXPECT_EQ(TraceFirstLine(), kRepaint);
        EXPECT_EQ(Check().Current(), 1u);
        EXPECT_EQ(feed->KeptTrace(), std::nullopt) << "a passed try keeps nothing";
    }
}

// The hands-off step sees every contact that lands, lifts or sticks; a tap in
// the clear zone or the quit box still does its deed; the countdown repaints at
// each wake-up, and the step ends at its last.
TEST_F(CheckFeedTest, TheHandsOffStepSeesLandingsAndStuckContactsAndTheZonesKeepTheirMeaning)
{
    check::CheckConfig config{5, 0, true};
    config.handsOffMs = 2000;
    Start(check::Check(Panel(), {}, config, now));
    EXPECT_EQ(Send(Contact(WM_CONTACTDOWN, 1)), kRepaint) << "a ghost";
    EXPECT_EQ(Check().Outcomes()[0].ghosts.size(), 1u);
    EXPECT_EQ(Check().Outcomes()[0].ghosts[0].x, 500);
    Send(Contact(WM_CONTACTUP, 1));
    EXPECT_EQ(Send(Contact(WM_CONTACTSTUCK, 2)), kRepaint) << "a stuck contact";
    EXPECT_EQ(Check().Outcomes()[0].stuck, 1);
    EXPECT_EQ(Drag({900, 100}, {901, 101}), kRepaint) << "a tap in the clear zone: the step afresh, no ghost";
    EXPECT_EQ(Check().Current(), 0u);
    EXPECT_TRUE(Check().Outcomes()[0].ghosts.empty());
    const std::optional<double> second = Check().DueMs();
    ASSERT_TRUE(second);
    now = *second - 8;
    EXPECT_EQ(Send(Plain(WM_TIMER)), kRepaint) << "the countdown";
    now = *Check().DueMs() - 8;
    EXPECT_EQ(Send(Plain(WM_TIMER)), kRepaint);
    EXPECT_EQ(Check().Steps()[Check().Current()].name, "line 1");
    EXPECT_EQ(Check().Outcomes()[0].verdict, check::StepVerdict::Pass);
    EXPECT_EQ(Drag({900, 700}, {901, 701}), kDestroy) << "a tap in the quit box";
}
