// The separation step: its rules at their edges as a table of what two
// contacts did, its report, JUnit case and replay, and a default check
// without it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/Check.h"
#include "check/CheckTexts.h"
#include "check/Replay.h"
#include "check/Verdict.h"
#include "pattern/PatternGeometry.h"
#include "report/Report.h"

using check::Reason;
using check::StepVerdict;
using Phase = check::Check::Phase;

namespace {

// The constants and Panel() describe one screen: 1000 px over 250 mm and 800 px over 200 mm both
// give 4 px per mm, so one factor serves both axes. A change to the size in pixels or millimetres
// has to be carried into kPxPerMm and into the pixel places the report test expects.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr double kPxPerMm = 4;  // 250 x 200 mm

measure::Screen Panel()
{
    // UpToSeparation passes the same 10 to ReferenceLines; the two have to agree for its traces to
    // lie on this screen's lines.
    return measure::Screen{kWidth, kHeight, 10, measure::PhysicalSize::FromMillimetres({250, 200}, kWidth, kHeight)};
}

// What a contact did, its place in mm along a row 50 mm down; a negative id is a tick of the clock alone.
struct Touch {
    Phase phase;
    std::int64_t id;
    double xMm;
    // Counted from the start of the Play call, not from the check's clock; left at 0, a touch
    // happens at the same instant as that start.
    double ms = 0;
};

// A check with the separation step, brought to it by every earlier step done
// right (the contacts step left out), and the session its strokes are in.
class SeparationRun {
public:
    explicit SeparationRun(double limitMm = check::kDefaultSeparationMm) : m_check(Panel(), {}, Config(limitMm), 0) {}

    static check::CheckConfig Config(double limitMm)
    {
        // No contacts are asked for, because UpToSeparation has one finger only and could not
        // serve a step that wants several.
        check::CheckConfig config{0, 0};
        config.separation = true;
        config.separationMm = limitMm;
        return config;
    }

    // Measures the samples as one stroke in the session, then hands the finished stroke to the
    // check, as the lines, taps and hold are judged by whole strokes. Needs at least one sample;
    // the first and last become the press and the lift, those between become moves.
    void Stroke(const std::vector<measure::Sample>& samples)
    {
        const measure::ContactKey finger{1, 1};
        m_session.Down(finger, true, "touch", samples.front());
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            m_session.Move(finger, samples[i]);
        }
        m_session.Up(finger, samples.back());
        // Only after Up is the finished stroke the last in the session, so its index is the size
        // less one.
        m_check.OnStroke(m_session.Strokes().size() - 1, m_session.Strokes().back());
        // Leaves half a second before the next stroke. The caller has to move m_t past the
        // stroke's own duration itself.
        m_t += 500;
    }

    // Has to run before Play, which assumes the separation step is due. It traces each reference
    // line exactly, then taps or holds whatever crossing the check asks for until separation comes
    // up.
    void UpToSeparation()
    {
        for (const pattern::ReferenceLine& line : pattern::ReferenceLines(kWidth, kHeight, 10)) {
            const bool vertical = line.axis == pattern::Axis::Vertical;
            std::vector<measure::Sample> samples;
            // Samples are 4 px (1 mm) and 8 ms apart and stop short of the edges: a vertical line
            // runs from 20 to 776 px, 190 samples.
            for (int along = 20; along < (vertical ? kHeight : kWidth) - 20; along += 4, m_t += 8) {
                const auto at = static_cast<float>(along), across = static_cast<float>(line.position);
                samples.push_back(vertical ? measure::Sample{across, at, m_t} : measure::Sample{at, across, m_t});
            }
            Stroke(samples);
        }
        // Running() is asked first so that a check which has already ended stops the loop instead
        // of being asked for its current step.
        while (m_check.Running() && m_check.Steps()[m_check.Current()].kind != check::StepKind::Separation) {
            const measure::Crossing at = m_check.Steps()[m_check.Current()].target;
            // A hold gets 3.2 s and any other step a 100 ms tap, both on the crossing the step
            // names.
            const double ms = m_check.Steps()[m_check.Current()].kind == check::StepKind::Hold ? 3200 : 100;
            Stroke({{float(at.x), float(at.y), m_t}, {float(at.x), float(at.y), m_t + ms}});
            // Stroke has added its 500 ms pause already; adding the press itself makes the next
            // one start 500 ms after this release.
            m_t += ms;
        }
        // A failed ASSERT leaves only this function, not the test that called it, so the caller's
        // own expectations still run.
        ASSERT_TRUE(m_check.Running());
    }

    // Feeds contacts straight to the check, so they leave no strokes in m_session. m_t stays as it
    // was: a later Play counts from the same start, and a test can name a touch's time as m_t plus
    // its ms.
    void Play(const std::vector<Touch>& touches)
    {
        const double begin = m_t;
        for (const Touch& t : touches) {
            // The clock is moved before the event, so the check sees each touch at its own time.
            m_check.SetClock(begin + t.ms);
            if (t.id < 0) {
                m_check.Tick(begin + t.ms);
            } else {
                // Millimetres become pixels here: a contact at 64 mm on the row at 50 mm is
                // reported at 256, 200 px.
                m_check.OnContact({7, t.id}, t.xMm * kPxPerMm, 50 * kPxPerMm, t.phase, begin + t.ms);
            }
        }
    }

    // Separation is the check's last step, so its outcome is the last one.
    const check::StepOutcome& Outcome() const { return m_check.Outcomes().back(); }

    measure::Session m_session{Panel()};
    check::Check m_check;
    double m_t = 1000;
};

}  // namespace

// Contact 1 stays at 50 mm; contact 2 comes and goes beside it. A lift is a
// merge when the one left is then, or at its next report, within 10 mm of
// where the lifted one was; the merge fails the step when the two were more
// than 12 mm apart, and three merges fail it.
TEST(Separation, TheRulesAtTheirEdges)
{
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        StepVerdict verdict;
        Reason reason;
        // The smallest distance seen while two contacts counted.
        std::optional<double> leastMm;
        // Measured at the lift, in the order the merges happened, even when a later move is what
        // confirmed the merge.
        std::vector<double> merges;  // their distances, mm
    };
    const Touch one{Phase::Down, 1, 50};
    // Distances are from contact 1 at 50 mm. A lift at 62.1 mm is 12.1 mm away, too far to be a
    // merge at once; contact 1 moving to 52.2 is then 9.9 mm from the lifted place, which makes it
    // one, and 12.1 is over the limit of 12. The wait for that move includes 100 ms and excludes
    // 101. In the stuck case, counting contact 1's move to 66 would make the least distance 1 mm
    // instead of 5. The three merges at 8, 7 and 9 mm are each within the limit, so their number
    // alone fails the step.
    const Case cases[] = {
        {"pressed together then drawn 40 mm apart passes, the least distance kept",
         {one, {Phase::Down, 2, 70}, {Phase::Move, 2, 65}, {Phase::Move, 2, 75}, {Phase::Move, 2, 90}},
         StepVerdict::Pass,
         Reason::None,
         15.0,
         {}},
        {"39.9 mm apart is not yet apart",
         {one, {Phase::Down, 2, 65}, {Phase::Move, 2, 89.9}},
         StepVerdict::Pending,
         Reason::None,
         15.0,
         {}},
        {"40 mm apart never pressed together is not drawn apart",
         {one, {Phase::Down, 2, 90}, {Phase::Move, 2, 100}},
         StepVerdict::Pending,
         Reason::None,
         40.0,
         {}},
        {"a lift 9.9 mm from the one left is a merge, within the limit",
         {one, {Phase::Down, 2, 59.9}, {Phase::Up, 2, 59.9}},
         StepVerdict::Pending,
         Reason::Merged,
         9.9,
         {9.9}},
        {"a lift 10.1 mm from the one left, which stays there, is no merge",
         {one, {Phase::Down, 2, 60.1}, {Phase::Up, 2, 60.1}, {Phase::Move, 1, 50}},
         StepVerdict::Pending,
         Reason::None,
         10.1,
         {}},
        {"11.9 mm apart, the one left then 9.9 mm from the lifted one: a merge within the limit",
         {one, {Phase::Down, 2, 61.9}, {Phase::Up, 2, 61.9}, {Phase::Move, 1, 52}},
         StepVerdict::Pending,
         Reason::Merged,
         11.9,
         {11.9}},
        {"12.1 mm apart, the one left then 9.9 mm from the lifted one: a merge past the limit fails",
         {one, {Phase::Down, 2, 62.1}, {Phase::Up, 2, 62.1}, {Phase::Move, 1, 52.2}},
         StepVerdict::Fail,
         Reason::MergedApart,
         12.1,
         {12.1}},
        {"11.9 mm apart, the one left 9.9 mm from the lifted one 100 ms after: a merge",
         {one, {Phase::Down, 2, 61.9}, {Phase::Up, 2, 61.9, 1000}, {Phase::Move, 1, 52, 1100}},
         StepVerdict::Pending,
         Reason::Merged,
         11.9,
         {11.9}},
        {"11.9 mm apart, the one left 9.9 mm from the lifted one 101 ms after: no merge",
         {one, {Phase::Down, 2, 61.9}, {Phase::Up, 2, 61.9, 1000}, {Phase::Move, 1, 52, 1101}},
         StepVerdict::Pending,
         Reason::None,
         11.9,
         {}},
        {"12.1 mm apart, the one left then 10.1 mm from the lifted one: no merge",
         {one, {Phase::Down, 2, 62.1}, {Phase::Up, 2, 62.1}, {Phase::Move, 1, 52}},
         StepVerdict::Pending,
         Reason::None,
         12.1,
         {}},
        {"a merge ends the pressing together: 40 mm after it is not yet a pass",
         {one, {Phase::Down, 2, 65}, {Phase::Move, 2, 59}, {Phase::Up, 2, 59}, {Phase::Down, 3, 90}},
         StepVerdict::Pending,
         Reason::Merged,
         9.0,
         {9.0}},
        {"a stuck contact is no longer one of the two: its moves are ignored, and the other and a new one drawn apart "
         "pass",
         {one,
          {Phase::Down, 2, 65},
          {Phase::Stuck, 1, 50},
          {Phase::Down, 3, 70},
          {Phase::Move, 1, 66},
          {Phase::Move, 3, 105}},
         StepVerdict::Pass,
         Reason::None,
         5.0,
         {}},
        {"three merges fail",
         {one,
          {Phase::Down, 2, 58},
          {Phase::Up, 2, 58},
          {Phase::Down, 3, 57},
          {Phase::Up, 3, 57},
          {Phase::Down, 4, 59},
          {Phase::Up, 4, 59}},
         StepVerdict::Fail,
         Reason::Merged,
         7.0,
         {8.0, 7.0, 9.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a check of its own, since merges add up and a verdict ends the step.
        SeparationRun fixture;
        fixture.UpToSeparation();
        fixture.Play(c.touches);
        const check::StepOutcome& outcome = fixture.Outcome();
        EXPECT_EQ(outcome.verdict, c.verdict);
        EXPECT_EQ(outcome.reason, c.reason);
        // Compared before the value is read: an empty optional must not be dereferenced. A
        // mismatch here ends the whole test, with the remaining cases not run.
        ASSERT_EQ(outcome.separationMm.has_value(), c.leastMm.has_value());
        if (c.leastMm) {
            // The distance has gone from mm to px and back, so it is compared with a tolerance for
            // rounding.
            EXPECT_NEAR(*outcome.separationMm, *c.leastMm, 1e-9);
        }
        ASSERT_EQ(outcome.merges.size(), c.merges.size());
        for (std::size_t i = 0; i < c.merges.size(); ++i) {
            EXPECT_NEAR(outcome.merges[i].distanceMm, c.merges[i], 1e-9);
        }
    }
}

// Contacts down before the step do not count in it; with no contact for 30 s it fails.
TEST(Separation, ContactsFromBeforeAreIgnoredAndThirtySecondsWithoutOneFail)
{
    SeparationRun run;
    // Contact 9 goes down before the lines are traced and is still down when the step begins.
    run.m_check.OnContact({7, 9}, 60 * kPxPerMm, 50 * kPxPerMm, Phase::Down, run.m_t);
    run.UpToSeparation();
    // If contact 9 counted, its move to 55 mm would give a distance of 5 mm from contact 1, and
    // its lift there a merge; the step must show neither.
    run.Play({{Phase::Down, 1, 50}, {Phase::Move, 9, 55}, {Phase::Up, 9, 55}, {Phase::Up, 1, 50, 100}});
    EXPECT_EQ(run.Outcome().separationMm, std::nullopt);
    EXPECT_TRUE(run.Outcome().merges.empty());
    // With no contact left down, the 30 s start from this moment, 100 ms into the play.
    run.m_check.OnContactsDown(0, run.m_t + 100);
    ASSERT_EQ(run.m_check.DueMs(), run.m_t + 100 + check::kContactsIdleMs);
    // The negative id makes this a tick, its phase and place unused. It falls exactly on the due
    // time, so reaching the deadline is enough to fail.
    run.Play({{Phase::Move, -1, 0, 100 + check::kContactsIdleMs}});
    EXPECT_EQ(run.Outcome().verdict, StepVerdict::Fail);
    EXPECT_EQ(run.Outcome().reason, Reason::NoContact);
}

// What the operator reads: the step's instruction, and after a merge that it
// happened and which try is next.
TEST(Separation, TheInstructionAndAMergeSaidUnderIt)
{
    SeparationRun run;
    run.UpToSeparation();
    const check::CheckTexts texts;
    EXPECT_EQ(texts.Instruction(run.m_check), "Press two fingers together side by side, then draw them apart");
    EXPECT_EQ(texts.Feedback(run.m_check, run.m_session), "");
    // Lifted 8 mm from contact 1: a merge within the limit, which uses up one of three tries and
    // leaves the step pending.
    run.Play({{Phase::Down, 1, 50}, {Phase::Down, 2, 58}, {Phase::Up, 2, 58}});
    EXPECT_EQ(texts.Feedback(run.m_check, run.m_session), "Two contacts merged into one - Try 2 of 3");
    EXPECT_EQ(texts.StepName(run.m_check.Steps().back()), "Separation");
}

namespace {

nlohmann::json Member(const report::ReportAdditions& additions, const char* name)
{
    // Each member's value is JSON text, parsed here so that tests compare values and not spelling.
    // A name that is absent gives JSON null.
    for (const auto& [key, value] : additions.members) {
        if (key == name) {
            return nlohmann::json::parse(value);
        }
    }
    return {};
}

}  // namespace

// The report gives the least distance and each merge, the reason says where
// the failing one was, the JUnit file has the step's case, and a replay of
// the report judges it alike.
class SeparationReport : public testing::Test, public SeparationRun {};

TEST_F(SeparationReport, TheReportJunitAndReplayOfAMergeTooFarApart)
{
    UpToSeparation();
    // The contacts are 14 mm apart at the lift, so it is no merge yet; 10 ms later contact 1 is at
    // 57 mm, 7 mm from the lifted place, which makes it a merge, and 14 is over the limit of 12.
    Play({{Phase::Down, 1, 50}, {Phase::Down, 2, 64, 10}, {Phase::Up, 2, 64, 500}, {Phase::Move, 1, 57, 510}});
    ASSERT_EQ(m_check.GetState(), check::State::Failed);
    const report::ReportAdditions additions = check::CheckAdditions(m_check, m_session);
    const nlohmann::json step = Member(additions, "steps").back();
    // The place is where the lifted contact was: 64 mm and 50 mm at 4 px per mm.
    const char* reason = "two contacts merged into one 14 mm apart at 256, 200 px, limit 12 mm";
    EXPECT_EQ(step["name"], "separation");
    EXPECT_EQ(step["verdict"], "fail");
    EXPECT_EQ(step["reason"], reason);
    EXPECT_EQ(step["separation_mm"], 14.0);
    // A merge carries the time of the lift, 500 ms, not of the move at 510 that confirmed it,
    // rounded to whole milliseconds and given in seconds.
    const double at = std::round(m_t + 500) / 1000.0;
    EXPECT_EQ(step["merges"], nlohmann::json::parse("[{\"time_s\":" + std::to_string(at) +
                                                    ",\"x_px\":256,\"y_px\":200,\"distance_mm\":14.0}]"));
    EXPECT_EQ(Member(additions, "check")["separation_limit_mm"], 12.0);
    check::JunitAbout where;
    where.screen = "1 (A)";
    const std::string junit = check::JunitXml(m_check, m_session, report::EndState::kComplete, where);
    EXPECT_NE(junit.find(std::string("separation: ") + reason), std::string::npos) << junit;
    const check::CheckTexts texts;
    EXPECT_EQ(texts.FigureLine(m_check, check::FailedFigures(m_check, m_session).back()),
              "Separation: Two contacts merged into one 14.0 mm apart, limit 12.0 mm");

    const std::string text =
        report::ReportJson(m_session, report::NumberedScreen{1, {{0, 0, kWidth, kHeight}, "A"}}, {}, &additions);
    // These limits set no separation limit, and the merge is still judged against 12 mm.
    const check::ReplayResult replayed = check::ReplayText(text, {});
    ASSERT_EQ(replayed.problem, "");
    EXPECT_EQ(replayed.status, 1);
    // Equal only because the screen's name set above, "1 (A)", matches number 1 and name "A" in
    // the report.
    EXPECT_EQ(replayed.junit, junit);
    // Judged against a limit given now, the same merge is within it.
    measure::Limits wider;
    // 14 mm is within 15, so the merge is now told as something that happened once and no longer
    // as the failure.
    wider.separationMm = 15;
    const check::ReplayResult within = check::ReplayText(text, wider);
    ASSERT_EQ(within.problem, "");
    EXPECT_NE(within.summary.find("separation: two contacts merged into one once, the last 14 mm apart at 256, 200 px"),
              std::string::npos)
        << within.summary;
}

// Without the option the check is the one it always was: no step, no field.
TEST(Separation, ADefaultCheckHasNoSeparationStepNorField)
{
    const check::Check chk(Panel(), {}, check::CheckConfig{}, 0);
    // ReplayTest counts 24 steps with hands-off, wipe and separation switched on; without these
    // three, 21 remain.
    EXPECT_EQ(chk.Steps().size(), 21u);
    EXPECT_EQ(chk.Steps().back().name, "contacts");
    const measure::Session session(Panel());
    const report::ReportAdditions additions = check::CheckAdditions(chk, session);
    // The raw text is searched, so the words are found at any depth, in a key or in a value.
    for (const auto& [key, value] : additions.members) {
        EXPECT_EQ(value.find("separation"), std::string::npos) << key;
        EXPECT_EQ(value.find("merges"), std::string::npos) << key;
    }
    EXPECT_EQ(check::JunitXml(chk, session).find("separation"), std::string::npos);
}

// `--limit separation=MM`: above 0, and given only when asked.
TEST(Separation, TheLimitsValues)
{
    EXPECT_EQ(measure::Limits{}.separationMm, std::nullopt);
    const auto twelve = measure::ParseLimitSetting("separation=12.5");
    ASSERT_TRUE(twelve);
    measure::Limits limits;
    measure::Apply(limits, *twelve);
    EXPECT_EQ(limits.separationMm, 12.5);
    // Applying one setting must leave the other limits at their defaults.
    EXPECT_EQ(limits[measure::Limit::Accuracy], measure::Limits{}[measure::Limit::Accuracy]);
    // Zero itself is refused, along with negative numbers and text that is no number.
    for (const char* bad : {"separation=0", "separation=-1", "separation=x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(measure::ParseLimitSetting(bad));
    }
}
