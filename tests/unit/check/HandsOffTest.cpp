// The hands-off step: its rules as a table of what the screen saw, its
// countdown and wake-ups, its report, its JUnit case and its replay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/Check.h"
#include "check/CheckTexts.h"
#include "check/Figures.h"
#include "check/Replay.h"
#include "check/Verdict.h"
#include "report/Report.h"

using check::Reason;
using check::StepVerdict;
using check::Zone;

namespace {

// With the 250 by 200 mm size that Panel() gives, 1000 by 800 px makes 4 px to the millimetre on
// both axes. The millimetres expected of the report rest on it: 512 px is 128.0 mm and 300 px is
// 75.0 mm.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr double kHandsOffMs = 2000;

measure::Screen Panel()
{
    return measure::Screen{kWidth, kHeight, 10, measure::PhysicalSize::FromMillimetres({250, 200}, kWidth, kHeight)};
}

// The check starts at time 0, so the times the tests pass read as milliseconds since the hands-off
// step began. A step of 2000 ms ends at a tick of 2000.
check::Check HandsOffCheck(double handsOffMs = kHandsOffMs)
{
    check::CheckConfig config;
    config.handsOffMs = handsOffMs;
    return check::Check(Panel(), {}, config, 0);
}

// What the screen saw during the step, in order.
struct Event {
    // The members are filled by position, so their order matters to the tables below. Play hands
    // on x and y for a Land only; a Lift that gives them does so just to reach zone and primary
    // behind them.
    enum Kind { Before, Land, Lift, Stuck, Tick } kind;
    double ms = 0;
    std::int64_t id = 0;
    double x = 0, y = 0;
    Zone zone = Zone::None;
    // Read for a Lift only, as OnLanding takes no such flag.
    bool primary = true;
};

// Stands in for the screen: it turns the events into the calls a check gets, in the order listed.
// The times in a list must not run backwards, as they set the check's clock.
void Play(check::Check& chk, const std::vector<Event>& events)
{
    for (const Event& e : events) {
        // Events with the same id name the same contact, so a Land after a Lift with that id is
        // the same key landing again.
        const measure::ContactKey key{7, e.id};
        // AlreadyDown, OnLift and OnStuck are given no time of their own, so the clock is set
        // before the event is passed on.
        chk.SetClock(e.ms);
        switch (e.kind) {
        case Event::Before: chk.AlreadyDown(key); break;
        case Event::Land: chk.OnLanding(key, e.x, e.y, e.zone, e.ms); break;
        case Event::Lift: chk.OnLift(key, e.zone, e.primary); break;
        case Event::Stuck: chk.OnStuck(); break;
        case Event::Tick: chk.Tick(e.ms); break;
        }
    }
}

}  // namespace

// Each case plays its events into a new check and compares the verdict, the reason, the ghosts'
// ids and the stuck count, then whether the check has moved on to its second step.
TEST(HandsOff, TheStepsRulesAsWhatTheScreenSaw)
{
    struct Case {
        const char* name;
        std::vector<Event> events;
        StepVerdict verdict;
        Reason reason;
        std::vector<std::int64_t> ghosts;  // the ids of the ghosts, in order
        // Has a default, so cases without a stuck contact leave it out.
        int stuck = 0;
    };
    // The zone cases show that a landing in a zone is settled by its lift. The two taps at 990, 5
    // land alike, and only the primary flag of the lift makes the second a ghost; the landing in
    // the quit box becomes one because its lift comes with Zone::None. The last case stops at 1999
    // ms, one short of the end, so its ghost is already kept while the verdict is still pending
    // and there is no reason yet.
    const Case cases[] = {
        {"no contact till the time runs out passes", {{Event::Tick, 2000}}, StepVerdict::Pass, Reason::None, {}},
        {"a ghost at 0.1 s fails, at the end",
         {{Event::Land, 100, 1, 512, 300}, {Event::Lift, 150, 1}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {1}},
        {"a contact down before is ignored until it lifts, then a new landing is a ghost",
         {{Event::Before, 0, 1}, {Event::Lift, 500, 1}, {Event::Land, 900, 1, 40, 40}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {1}},
        {"a contact down before that lifts and nothing else passes",
         {{Event::Before, 0, 1}, {Event::Lift, 500, 1}, {Event::Tick, 2000}},
         StepVerdict::Pass,
         Reason::None,
         {}},
        {"a stuck contact fails it",
         {{Event::Stuck, 300}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::StuckContact,
         {},
         1},
        {"a ghost and a stuck contact: the ghost is the reason",
         {{Event::Land, 100, 4, 10, 10}, {Event::Stuck, 1500}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {4},
         1},
        {"every ghost of its time is kept, in order",
         {{Event::Land, 100, 2, 1, 1}, {Event::Land, 200, 3, 2, 2}, {Event::Lift, 300, 2}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {2, 3}},
        {"a primary tap in the clear zone is no ghost",
         {{Event::Land, 100, 5, 990, 5, Zone::ClearZone},
          {Event::Lift, 200, 5, 990, 5, Zone::ClearZone},
          {Event::Tick, 2000}},
         StepVerdict::Pass,
         Reason::None,
         {}},
        {"a landing in the quit box that ends outside it is a ghost, where it landed",
         {{Event::Land, 100, 5, 990, 790, Zone::QuitBox}, {Event::Lift, 300, 5, 500, 500}, {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {5}},
        {"a second finger's tap in the clear zone is a ghost",
         {{Event::Land, 100, 6, 990, 5, Zone::ClearZone},
          {Event::Lift, 200, 6, 990, 5, Zone::ClearZone, false},
          {Event::Tick, 2000}},
         StepVerdict::Fail,
         Reason::Ghost,
         {6}},
        {"the step runs to its end after a ghost",
         {{Event::Land, 100, 1, 5, 5}, {Event::Tick, 1999}},
         StepVerdict::Pending,
         Reason::None,
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check::Check chk = HandsOffCheck();
        // Outcomes are read by the step's place, so the front one means hands-off only if that
        // step comes first.
        ASSERT_EQ(chk.Steps().front().name, "hands-off");
        Play(chk, c.events);
        const check::StepOutcome& outcome = chk.Outcomes().front();
        EXPECT_EQ(outcome.verdict, c.verdict);
        EXPECT_EQ(outcome.reason, c.reason);
        std::vector<std::int64_t> ids;
        for (const check::Ghost& ghost : outcome.ghosts) {
            ids.push_back(ghost.contact);
        }
        EXPECT_EQ(ids, c.ghosts);
        EXPECT_EQ(outcome.stuck, c.stuck);
        // A failed step moves on just as a passed one does: the index is 1 once the time is up and
        // stays 0 only in the case that ends early.
        EXPECT_EQ(chk.Current(), c.verdict == StepVerdict::Pending ? 0u : 1u);
    }
}

TEST(HandsOff, AGhostKeepsItsTimeAndPlaceAndPastAThousandIsCounted)
{
    check::Check chk = HandsOffCheck(10000);
    chk.OnLanding({7, 1}, 512, 300, Zone::None, 100);
    // The first ghost is read through a reference before more are added, since growing the list
    // may move its elements.
    const check::Ghost& first = chk.Outcomes().front().ghosts.front();
    EXPECT_DOUBLE_EQ(first.tMs, 100);
    EXPECT_DOUBLE_EQ(first.x, 512);
    EXPECT_DOUBLE_EQ(first.y, 300);
    // The ids run from 100 to 1299 and none is lifted, so each landing is a contact of its own.
    for (int i = 0; i < 1200; ++i) {
        chk.OnLanding({7, 100 + i}, 1, 1, Zone::None, 200);
    }
    EXPECT_EQ(chk.Outcomes().front().ghosts.size(), check::kGhostsKept);
    // One landing and then 1200 make 1201; with 1000 kept, 201 are only counted.
    EXPECT_EQ(chk.Outcomes().front().ghostsDropped, 201);
}

// A ghost's stroke, ended after the step, is no try of the next step.
TEST(HandsOff, AGhostsStrokeIsNoTryOfTheNextStep)
{
    // The check and the session are fed separately, so the test tells both of the same contact:
    // the check of its landing and lift, the session of its samples, from which the stroke comes.
    check::Check chk = HandsOffCheck();
    measure::Session session(Panel());
    const measure::ContactKey key{7, 1};
    chk.OnLanding(key, 500, 40, Zone::None, 100);
    session.Down(key, true, "touch", measure::Sample{500, 40, 100});
    // The step ends while the contact is still down, so its stroke goes on into the time of the
    // first line.
    chk.Tick(2000);
    ASSERT_EQ(chk.Steps()[chk.Current()].name, "line 1");
    // Moving straight down from y 40 to 400, the stroke looks like an attempt at a vertical line,
    // so only its landing during the hands-off step keeps it from counting.
    session.Move(key, measure::Sample{500, 200, 2100});
    session.Up(key, measure::Sample{500, 400, 2200});
    chk.OnLift(key, Zone::None, true);
    chk.OnStroke(0, session.Strokes().back());
    // Neither a try nor a stray: the stroke leaves no mark on the next step's outcome.
    EXPECT_EQ(chk.Outcomes()[1].tries, 0);
    EXPECT_EQ(chk.Outcomes()[1].strays, 0);
    // The same id down again is a new contact, and its trace is the first line's.
    const float x = static_cast<float>(pattern::ReferenceLines(kWidth, kHeight, 10)[0].position);
    chk.OnLanding(key, x, 20, Zone::None, 3000);
    session.Down(key, true, "touch", measure::Sample{x, 20, 3000});
    // Samples come every 4 px, which is 1 mm, from y 24 to 776 at the line's own x. Their times,
    // 3024 to 3776 ms, stay between the landing at 3000 and the lift at 4000, so the trace runs
    // forward in time and has no sideways error.
    for (int y = 24; y < kHeight - 20; y += 4) {
        session.Move(key, measure::Sample{x, static_cast<float>(y), 3000.0 + y});
    }
    session.Up(key, measure::Sample{x, kHeight - 20, 4000});
    chk.OnLift(key, Zone::None, true);
    // The index is 1 because the ghost's stroke is still the session's stroke 0.
    chk.OnStroke(1, session.Strokes().back());
    EXPECT_EQ(chk.Outcomes()[1].verdict, StepVerdict::Pass);
}

// The countdown shows whole seconds left, rounded up, and the check's wake-up
// comes at each change and at the end, with the timeout still first when sooner.
TEST(HandsOff, TheCountdownAndItsWakeUps)
{
    check::CheckTexts texts;
    check::Check chk = HandsOffCheck(2500);
    EXPECT_EQ(texts.Instruction(chk), "Do not touch the screen (3 s)");
    // At 0 ms there are 2500 ms left, shown as 3 s. The text changes when 2000 ms are left, which
    // is at 500 ms; the due time is a point on the check's clock, not a wait.
    EXPECT_EQ(chk.DueMs(), 500.0);
    chk.Tick(500);
    EXPECT_EQ(texts.Instruction(chk), "Do not touch the screen (2 s)");
    EXPECT_EQ(chk.DueMs(), 1500.0);
    // A tick 200 ms after the change at 1500 still gives the right text: 800 ms are left, shown as
    // 1 s, and what is due next is the end of the step.
    chk.Tick(1700);
    EXPECT_EQ(texts.Instruction(chk), "Do not touch the screen (1 s)");
    EXPECT_EQ(chk.DueMs(), 2500.0);
    chk.OnLanding({7, 1}, 5, 5, Zone::None, 1800);
    // While the step runs the feedback is a running count; once it has ended, the same call gives
    // the step's result, as checked below.
    EXPECT_EQ(texts.Feedback(chk, measure::Session(Panel())), "Contacts with no one touching: 1, stuck: 0");
    chk.Tick(2500);
    EXPECT_EQ(chk.Steps()[chk.Current()].name, "line 1");
    // With the default configuration a line step has nothing to wake up for.
    EXPECT_EQ(chk.DueMs(), std::nullopt);
    EXPECT_EQ(texts.Feedback(chk, measure::Session(Panel())), "Hands-off: a contact landed with no one touching");
    const std::vector<check::FailedFigure> failed = check::FailedFigures(chk, measure::Session(Panel()));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(texts.FigureLine(chk, failed[0]), "Hands-off: Contacts with no one touching: 1, stuck: 0");

    check::CheckConfig config;
    config.handsOffMs = 5000;
    config.timeoutMs = 300;
    // The first change of a 5000 ms countdown would come at 1000 ms, so the timeout at 300 ms is
    // the sooner of the two.
    EXPECT_EQ(check::Check(Panel(), {}, config, 0).DueMs(), 300.0);
}

TEST(HandsOff, BackStartsTheStepAfreshWithWhatIsDownIgnored)
{
    check::Check chk = HandsOffCheck();
    chk.OnLanding({7, 1}, 5, 5, Zone::None, 100);
    // Back takes no time, so the clock set here is where the new countdown starts: 1000 plus 2000
    // ms puts its end at 3000, and a tick of 2999 leaves the step running.
    chk.SetClock(1000);
    chk.Back();
    EXPECT_TRUE(chk.Outcomes().front().ghosts.empty());
    chk.Tick(2999);
    EXPECT_EQ(chk.Current(), 0u);
    // The contact landed before the step was started again, so its lift does not spoil the new
    // run.
    chk.OnLift({7, 1}, Zone::None, true);
    chk.Tick(3000);
    EXPECT_EQ(chk.Outcomes().front().verdict, StepVerdict::Pass);
}

// Without the option the check is the one it always was: no step, no field.
TEST(HandsOff, ADefaultCheckHasNoHandsOffStepNorField)
{
    const check::Check chk(Panel(), {}, check::CheckConfig{}, 0);
    EXPECT_EQ(chk.Steps().size(), 21u);
    EXPECT_EQ(chk.Steps().front().name, "line 1");
    EXPECT_EQ(chk.DueMs(), std::nullopt);
    const measure::Session session(Panel());
    const report::ReportAdditions additions = check::CheckAdditions(chk, session);
    // The search goes through the members' values, which are JSON text, so it also finds field
    // names inside them, such as hands_off_s and ghosts_dropped.
    for (const auto& [key, value] : additions.members) {
        EXPECT_EQ(value.find("hands"), std::string::npos) << key;
        EXPECT_EQ(value.find("ghost"), std::string::npos) << key;
    }
    EXPECT_EQ(check::JunitXml(chk, session).find("hands-off"), std::string::npos);
}

// The report lists each ghost, the reason says where the first landed, the
// JUnit file has the step's case, and a replay of the report judges it alike.
TEST(HandsOff, TheReportJunitAndReplayOfAFailedStep)
{
    check::Check chk = HandsOffCheck();
    measure::Session session(Panel());
    // Only the check hears of this contact; the session has no stroke of it, so what the report
    // says of the ghost comes from the check alone.
    chk.OnLanding({7, 3}, 512, 300, Zone::None, 100);
    chk.SetClock(2000);
    chk.Tick(2000);
    // The hands-off step is already judged by now, so the abort leaves its verdict as it is and
    // ends the check with the lines not done.
    chk.Abort();
    const report::ReportAdditions additions = check::CheckAdditions(chk, session);
    nlohmann::json steps, about;
    // The members are pairs of a name and JSON text, so the two wanted here are picked by name and
    // parsed.
    for (const auto& [key, value] : additions.members) {
        if (key == "steps") {
            steps = nlohmann::json::parse(value);
        } else if (key == "check") {
            about = nlohmann::json::parse(value);
        }
    }
    const nlohmann::json& step = steps.at(0);
    EXPECT_EQ(step["name"], "hands-off");
    EXPECT_EQ(step["verdict"], "fail");
    EXPECT_EQ(step["reason"], "a contact landed with no one touching: 1 ghost at 512, 300 px");
    // The landing at 100 ms is written as 0.1 s, and its place both in pixels and in millimetres
    // at 4 px each.
    EXPECT_EQ(step["ghosts"],
              nlohmann::json::parse(R"([{"time_s":0.1,"x_px":512,"y_px":300,"x_mm":128.0,"y_mm":75.0,"contact":3}])"));
    EXPECT_EQ(step["ghosts_dropped"], 0);
    EXPECT_EQ(step["stuck"], 0);
    EXPECT_EQ(about["hands_off_s"], 2.0);
    // The screen's name has to match the number 1 and the name A given to the report below, as the
    // replay's JUnit text is compared with this one whole.
    check::JunitAbout where;
    where.screen = "1 (A)";
    const std::string junit = check::JunitXml(chk, session, report::EndState::kComplete, where);
    EXPECT_NE(junit.find("name=\"hands-off\""), std::string::npos);
    EXPECT_NE(junit.find("hands-off: a contact landed with no one touching: 1 ghost at 512, 300 px"), std::string::npos)
        << junit;

    const std::string text =
        report::ReportJson(session, report::NumberedScreen{1, {{0, 0, kWidth, kHeight}, "A"}}, {}, &additions);
    const check::ReplayResult replayed = check::ReplayText(text, {});
    // Stops here if the report could not be replayed, since the comparisons below would then say
    // nothing.
    ASSERT_EQ(replayed.problem, "");
    EXPECT_EQ(replayed.junit, junit);
    EXPECT_NE(replayed.summary.find("hands-off: a contact landed with no one touching: 1 ghost at 512, 300 px"),
              std::string::npos)
        << replayed.summary;
}

// The reason as the report, the JUnit file and the summary give it, for the ghosts and stuck contacts seen.
TEST(HandsOff, TheReasonSaysHowManyAndWhereTheFirstLanded)
{
    struct Case {
        std::size_t kept;
        int dropped;
        int stuck;
        const char* text;
    };
    // The number in the text is kept plus dropped, so 1000 and 200 read as 1200. A single ghost is
    // given without "the first", and with both kinds the ghosts come before the stuck contacts.
    const Case cases[] = {
        {1, 0, 0, "a contact landed with no one touching: 1 ghost at 512, 300 px"},
        {3, 0, 0, "a contact landed with no one touching: 3 ghosts, the first at 512, 300 px"},
        {1000, 200, 0, "a contact landed with no one touching: 1200 ghosts, the first at 512, 300 px"},
        {0, 0, 1, "a contact became stuck: 1 stuck contact"},
        {2, 0, 2,
         "a contact landed with no one touching: 2 ghosts, the first at 512, 300 px; a contact became stuck: 2 stuck "
         "contacts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The outcome is filled in by hand, as HandsOffText works from it alone and needs no check
        // to have run.
        check::StepOutcome outcome;
        outcome.ghosts.assign(c.kept, check::Ghost{100, 512, 300, 1});
        outcome.ghostsDropped = c.dropped;
        outcome.stuck = c.stuck;
        EXPECT_EQ(check::HandsOffText(outcome), c.text);
    }
}

// A report whose check lost its hands_off_s still names the step first, and
// replays with it; a passed step replays as passed.
TEST(HandsOff, AReplayKnowsTheStepByItsNameAndAPassedOneStaysPassed)
{
    check::Check chk = HandsOffCheck();
    measure::Session session(Panel());
    chk.SetClock(2000);
    chk.Tick(2000);
    chk.Abort();
    const report::ReportAdditions additions = check::CheckAdditions(chk, session);
    nlohmann::json doc = nlohmann::json::parse(
        report::ReportJson(session, report::NumberedScreen{1, {{0, 0, kWidth, kHeight}, "A"}}, {}, &additions));
    // Makes sure the report holds a passed step before it is altered, so that the replay's result
    // can be put down to the change.
    ASSERT_EQ(doc["steps"][0]["verdict"], "pass");
    doc["check"].erase("hands_off_s");
    const check::ReplayResult replayed = check::ReplayText(doc.dump(), {});
    ASSERT_EQ(replayed.problem, "");
    // The hands-off step passed, but the abort left the lines undone, so the replay as a whole is
    // incomplete.
    EXPECT_EQ(replayed.status, check::kExitIncomplete);
    // The element closes itself, so it holds no failure, and its time is the 2000 ms the step ran,
    // known even without hands_off_s.
    EXPECT_NE(replayed.junit.find("<testcase name=\"hands-off\" classname=\"touchtest.check\" time=\"2.000\"/>"),
              std::string::npos)
        << replayed.junit;
}
