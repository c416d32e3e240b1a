// The check's step machine, fed strokes measured by a real session, as the
// window feeds it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/Check.h"
#include "check/CheckTexts.h"
#include "check/Verdict.h"

using check::Reason;
using check::State;
using check::StepVerdict;
using measure::Sample;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;

// 250 x 200 mm: a quarter of a millimetre to the pixel.
measure::Screen Panel()
{
    return measure::Screen{kWidth, kHeight, 10, measure::PhysicalSize::FromMillimetres({250, 200}, kWidth, kHeight)};
}

class CheckMachine : public testing::Test {
public:
    explicit CheckMachine(int contacts = 5, double timeoutMs = 60000) : m_check(Panel(), {}, {contacts, timeoutMs}, 0)
    {
    }

    void Feed(const std::vector<Sample>& samples)
    {
        const measure::ContactKey mouse{0, 0};
        m_session.Down(mouse, true, "mouse", samples.front());
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            m_session.Move(mouse, samples[i]);
        }
        m_session.Up(mouse, samples.back());
        m_check.OnStroke(m_session.Strokes().size() - 1, m_session.Strokes().back());
    }

    // Along reference line `index`, `offsetPx` off it, over `share` of its length, 8 ms a sample.
    void Trace(int index, double offsetPx = 0, double share = 0.95)
    {
        const auto line = pattern::ReferenceLines(kWidth, kHeight, 10)[static_cast<std::size_t>(index)];
        const bool vertical = line.axis == pattern::Axis::Vertical;
        const int length = vertical ? kHeight : kWidth;
        const int from = static_cast<int>(length * (1 - share) / 2);
        const int to = length - 1 - from;
        std::vector<Sample> samples;
        for (int along = from; along <= to; along += 4) {
            const auto across = static_cast<float>(line.position + offsetPx);
            samples.push_back(vertical ? Sample{across, float(along), m_t} : Sample{float(along), across, m_t});
            m_t += 8;
        }
        Feed(samples);
        m_t += 500;
    }

    // Along reference line `index`, on it, from `fromPx` to `toPx` along it, 8 ms a sample.
    void TraceSpan(int index, int fromPx, int toPx)
    {
        const auto line = pattern::ReferenceLines(kWidth, kHeight, 10)[static_cast<std::size_t>(index)];
        const bool vertical = line.axis == pattern::Axis::Vertical;
        std::vector<Sample> samples;
        const auto across = static_cast<float>(line.position);
        for (int along = fromPx; along <= toPx; along += 4) {
            samples.push_back(vertical ? Sample{across, float(along), m_t} : Sample{float(along), across, m_t});
            m_t += 8;
        }
        // The last sample at the span's end, so that its share is exactly what was asked.
        samples.push_back(vertical ? Sample{across, float(toPx), m_t} : Sample{float(toPx), across, m_t});
        Feed(samples);
        m_t += 500;
    }

    void Press(measure::Crossing at, double ms, double dx = 0)
    {
        Feed({Sample{float(at.x + dx), float(at.y), m_t}, Sample{float(at.x + dx), float(at.y), m_t + ms}});
        m_t += ms + 500;
    }

    measure::Crossing Target() const { return m_check.Steps()[m_check.Current()].target; }
    const check::StepOutcome& Outcome(std::size_t step) const { return m_check.Outcomes()[step]; }

    // Every line and tap, and the hold, done right.
    void PassUpToContacts()
    {
        for (int line = 0; line < check::kLineSteps; ++line) {
            Trace(line);
        }
        for (int tap = 0; tap < check::kTapSteps; ++tap) {
            Press(Target(), 100);
        }
        Press(Target(), 3200);
    }

    measure::Session m_session{Panel()};
    check::Check m_check;
    double m_t = 1000;
};

class CheckWithoutContacts : public CheckMachine {
protected:
    CheckWithoutContacts() : CheckMachine(0) {}
};

}  // namespace

TEST_F(CheckMachine, StepsComeInThePatternsOrderAndTapsInReadingOrder)
{
    const auto steps = m_check.Steps();
    ASSERT_EQ(steps.size(), 21u);
    EXPECT_EQ(steps[0].name, "line 1");
    EXPECT_EQ(steps[9].name, "line 10");
    EXPECT_EQ(steps[10].name, "tap 1");
    EXPECT_EQ(steps[20].name, "contacts");
    const auto lines = pattern::ReferenceLines(kWidth, kHeight, 10);
    const int columns[3] = {lines[0].position, lines[2].position, lines[4].position};
    const int rows[3] = {lines[5].position, lines[7].position, lines[9].position};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(steps[10 + i].name);
        EXPECT_EQ(steps[10 + i].target.x, columns[i % 3]);
        EXPECT_EQ(steps[10 + i].target.y, rows[i / 3]);
    }
    EXPECT_EQ(steps[19].name, "hold");
    EXPECT_EQ(steps[19].target.x, columns[1]);
    EXPECT_EQ(steps[19].target.y, rows[1]);
}

TEST_F(CheckMachine, AWholeCheckDoneRightPassesWhenEnoughContactsAreDownTogether)
{
    PassUpToContacts();
    ASSERT_EQ(m_check.Current(), 20u);
    for (int down = 1; down < 5; ++down) {
        m_check.OnContactsDown(down, m_t);
        EXPECT_TRUE(m_check.Running());
    }
    m_check.OnContactsDown(5, m_t);
    EXPECT_EQ(m_check.GetState(), State::Passed);
    for (std::size_t i = 0; i < m_check.Steps().size(); ++i) {
        SCOPED_TRACE(m_check.Steps()[i].name);
        EXPECT_EQ(Outcome(i).verdict, StepVerdict::Pass);
        EXPECT_EQ(Outcome(i).tries, 1);
    }
    EXPECT_EQ(Outcome(0).strokes, std::vector<std::size_t>{0});
    EXPECT_EQ(Outcome(19).best, std::optional<std::size_t>(19));
}

// A stroke that does not aim at the line due is a stray: it is not measured
// for the step, costs no try, and the screen says why.
TEST_F(CheckMachine, AStrokeThatIsNotTheStepsCostsNoTryAndSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(CheckMachine&)> stroke;
        Reason reason;
        const char* feedback;  // the screen's line under the instruction
    };
    const int from = 50;  // along the first line, pixels; its length is 799
    const Case cases[] = {
        {"another line", [](CheckMachine& m) { m.Trace(1); }, Reason::OtherLine,
         "Not counted: that was another line - Try 1 of 3"},
        {"a horizontal line", [](CheckMachine& m) { m.Trace(5); }, Reason::OtherLine,
         "Not counted: that was another line - Try 1 of 3"},
        {"a tap",
         [](CheckMachine& m) {
             m.Press({50, 40}, 100);
         },
         Reason::NotATrace, "Not counted: a tap or a hold, not a line - Try 1 of 3"},
        {"a hold",
         [](CheckMachine& m) {
             m.Press({50, 40}, 1500);
         },
         Reason::NotATrace, "Not counted: a tap or a hold, not a line - Try 1 of 3"},
        {"79 % of the line", [](CheckMachine& m) { m.TraceSpan(0, from, from + 633); }, Reason::TooShort,
         "Not counted: too short, 79 % of the line - Try 1 of 3"},
        {"15 mm along it, too short to follow any line", [](CheckMachine& m) { m.TraceSpan(0, from, from + 60); },
         Reason::TooShort, "Not counted: too short, 7 % of the line - Try 1 of 3"},
        {"across the screen, along no line",
         [](CheckMachine& m) {
             m.Feed({Sample{100, 100, m.m_t}, Sample{300, 300, m.m_t + 100}, Sample{500, 500, m.m_t + 200}});
         },
         Reason::NoLine, "Not counted: that followed no line - Try 1 of 3"},
    };
    const check::CheckTexts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stroke(*this);
        EXPECT_EQ(m_check.Current(), 0u);
        EXPECT_EQ(Outcome(0).reason, c.reason);
        EXPECT_TRUE(Outcome(0).strokes.empty());
        EXPECT_EQ(Outcome(0).tries, 0);
        EXPECT_EQ(texts.Feedback(m_check, m_session), c.feedback);
        m_check.Back();  // the same step afresh, its strays forgotten
    }
    TraceSpan(0, from, from + 648);  // 81 %: measured, and within the limits
    EXPECT_EQ(Outcome(0).verdict, StepVerdict::Pass);
    EXPECT_EQ(Outcome(0).tries, 1);
    EXPECT_EQ(m_check.Current(), 1u);
}

// Three strays in a row end the step, so that a step always ends; a measured
// try between them starts the count again.
TEST_F(CheckMachine, ThreeStraysInARowFailTheStepWithTheirReason)
{
    for (int stray = 0; stray < 2; ++stray) {
        Press({50, 40}, 100);
    }
    Trace(0, 16);  // 4 mm off: a try, failed
    for (int stray = 0; stray < 2; ++stray) {
        Trace(1);
    }
    EXPECT_EQ(m_check.Current(), 0u);
    EXPECT_EQ(Outcome(0).tries, 1);
    Trace(0, 0, 0.5);
    EXPECT_EQ(m_check.Current(), 1u);
    EXPECT_EQ(Outcome(0).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(0).reason, Reason::NoTraceAlong);
    // The next step says why the one before failed, until its own first stroke.
    const check::CheckTexts texts;
    EXPECT_EQ(texts.Feedback(m_check, m_session), "Line 1: no trace along the line");
    for (int stray = 0; stray < 3; ++stray) {
        Press({50, 40}, 100);
    }
    EXPECT_EQ(Outcome(1).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(1).tries, 0);
    Trace(2, 0, 0.5);
    EXPECT_EQ(texts.Feedback(m_check, m_session), "Not counted: too short, 49 % of the line - Try 1 of 3");
    // The summary and the report name the reason; the measured try's figures come first.
    const std::string summary = check::Summary(m_check, m_session);
    EXPECT_NE(summary.find("  line 1: accuracy 4 mm, limit 1 mm, 4.0 mm right of the line\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  line 1: no trace along the line\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  line 2: no trace along the line\n"), std::string::npos) << summary;
    const auto steps = nlohmann::json::parse(check::CheckAdditions(m_check, m_session).members.back().second);
    EXPECT_EQ(steps[1]["reason"], "no trace along the line");
    EXPECT_EQ(steps[1]["tries"], 0);
}

TEST_F(CheckMachine, TapAndHoldStepsFailAfterThreeStraysInARow)
{
    for (int line = 0; line < check::kLineSteps; ++line) {
        Trace(line);
    }
    const measure::Crossing first = Target();
    Trace(0);                                // a trace on a tap step
    Press(first, 100, 48);                   // 12 mm to the right
    Press(m_check.Steps()[11].target, 100);  // the next crossing
    EXPECT_EQ(Outcome(10).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(10).tries, 0);
    EXPECT_EQ(Outcome(10).reason, Reason::NoTapOnTarget);
    for (int tap = 1; tap < check::kTapSteps; ++tap) {
        Press(Target(), 100);
    }
    for (int stray = 0; stray < 3; ++stray) {
        Press(Target(), 100);  // lifted at once
    }
    EXPECT_EQ(Outcome(19).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(19).reason, Reason::NoHoldOnTarget);
    const std::string summary = check::Summary(m_check, m_session);
    EXPECT_NE(summary.find("  tap 1: no tap on the target\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  hold: no hold on the target\n"), std::string::npos) << summary;
}

// Along the line due and nearer to it than to any other of its direction, a
// trace is judged against it at any distance: farther than a free session's
// reach it is off the pattern there, and here it fails.
TEST_F(CheckMachine, ATraceTwelveMillimetresOffAlongTheLineIsATryAndFails)
{
    Trace(0, 48);
    ASSERT_EQ(m_session.Strokes().size(), 1u);
    EXPECT_TRUE(m_session.Strokes()[0].figures.offPattern);
    EXPECT_EQ(Outcome(0).tries, 1);
    EXPECT_EQ(Outcome(0).reason, Reason::FailedLimits);
    EXPECT_EQ(Outcome(0).strokes, std::vector<std::size_t>{0});
    EXPECT_EQ(check::CheckTexts{}.Feedback(m_check, m_session),
              "Outside the limits: accuracy 12 mm > 1 mm, 12.0 mm right of the line; band 0 < 1 - Try 2 of 3");
    Trace(0, -48);
    Trace(0, -48);
    EXPECT_EQ(Outcome(0).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(0).tries, 3);
}

TEST_F(CheckMachine, AFailedTraceIsTriedAgainAndTheBestOfThreeCounts)
{
    Trace(0, 16);  // 4 mm off
    Trace(0, 12);  // 3 mm off: the best
    EXPECT_EQ(m_check.Current(), 0u);
    EXPECT_EQ(Outcome(0).reason, Reason::FailedLimits);
    Trace(0, 20);
    EXPECT_EQ(m_check.Current(), 1u);
    EXPECT_EQ(Outcome(0).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(0).tries, 3);
    EXPECT_EQ(Outcome(0).strokes, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(Outcome(0).best, std::optional<std::size_t>(1));
    // The next step shows what the last try of the failed one came to.
    EXPECT_EQ(check::CheckTexts{}.Feedback(m_check, m_session),
              "Line 1: Outside the limits: accuracy 5 mm > 1 mm, 5.0 mm right of the line; band 0 < 1");

    Trace(1, 12);
    Trace(1, 0);  // a pass on the second try ends the step at once
    EXPECT_EQ(Outcome(1).verdict, StepVerdict::Pass);
    EXPECT_EQ(Outcome(1).tries, 2);
    EXPECT_EQ(Outcome(1).best, std::optional<std::size_t>(4));

    const auto figures = check::FailedFigures(m_check, m_session);
    ASSERT_FALSE(figures.empty());
    EXPECT_EQ(figures[0].step, 0u);
    EXPECT_EQ(figures[0].limit, "accuracy");
    EXPECT_NEAR(figures[0].value, 3.0, 0.01);
}

TEST_F(CheckMachine, BackForgetsTheStepBeforeAndTheOneDue)
{
    m_check.Back();
    EXPECT_EQ(m_check.Current(), 0u);
    Trace(0);
    Trace(1, 16);
    EXPECT_EQ(Outcome(1).tries, 1);
    m_check.Back();
    EXPECT_EQ(m_check.Current(), 0u);
    EXPECT_EQ(Outcome(0).verdict, StepVerdict::Pending);
    EXPECT_EQ(Outcome(0).tries, 0);
    EXPECT_TRUE(Outcome(0).strokes.empty());
    EXPECT_EQ(Outcome(1).tries, 0);
    Trace(0);
    EXPECT_EQ(Outcome(0).strokes, std::vector<std::size_t>{2});
}

TEST_F(CheckMachine, TapsAndTheHoldCountNearTheirCrossingOnly)
{
    for (int line = 0; line < check::kLineSteps; ++line) {
        Trace(line);
    }
    const measure::Crossing first = Target();
    Press(m_check.Steps()[11].target, 100);  // the next crossing
    EXPECT_EQ(Outcome(10).reason, Reason::OffTarget);
    Press(first, 100, 48);  // 12 mm to the right
    EXPECT_EQ(Outcome(10).reason, Reason::OffTarget);
    EXPECT_EQ(Outcome(10).tries, 0);
    for (int tapTry = 0; tapTry < 3; ++tapTry) {
        Press(first, 100, 6);  // 1.5 mm: counted, and failed
    }
    EXPECT_EQ(Outcome(10).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(10).tries, 3);
    const auto figures = check::FailedFigures(m_check, m_session);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(check::DescribeFigure(m_check, figures[0]),
              "tap 1: accuracy 1.5 mm, limit 1 mm, 1.5 mm right from the crossing");
    for (int tap = 1; tap < check::kTapSteps; ++tap) {
        Press(Target(), 100);
    }
    Press(Target(), 1500);
    EXPECT_EQ(Outcome(19).reason, Reason::HoldTooShort);
    Press(Target(), 3200);
    EXPECT_EQ(Outcome(19).verdict, StepVerdict::Pass);
    EXPECT_EQ(Outcome(19).tries, 1);
}

TEST_F(CheckMachine, TooFewContactsThreeTimesFails)
{
    PassUpToContacts();
    for (int round = 0; round < 3; ++round) {
        for (int down = 1; down <= 4; ++down) {
            m_check.OnContactsDown(down, m_t);
        }
        for (int down = 3; down >= 0; --down) {
            m_check.OnContactsDown(down, m_t);
        }
    }
    EXPECT_EQ(m_check.GetState(), State::Failed);
    EXPECT_EQ(Outcome(20).verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome(20).contactsMost, 4);
    EXPECT_EQ(Outcome(20).tries, 3);
}

// Without a timeout, so that only the contacts step's own rules end it.
class ContactsRounds : public CheckMachine {
protected:
    ContactsRounds() : CheckMachine(5, 0) {}
};

TEST_F(ContactsRounds, ThreeRoundsShortOr30SecondsWithoutAContactFailTheStepAndSayWhy)
{
    // Contacts down at a time after the step became due (ms); a negative count is a tick of the clock alone.
    struct Event {
        double atMs;
        int down;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        StepVerdict verdict;  // the contacts step's, after the events
        int tries;
        const char* reason;  // in the report, for a failed step
    };
    const auto round = [](double at, int most) {
        std::vector<Event> events;
        for (int down = 1; down <= most; ++down) {
            events.push_back({at + down, down});
        }
        for (int down = most - 1; down >= 0; --down) {
            events.push_back({at + 100 + (most - down), down});
        }
        return events;
    };
    const auto join = [](std::initializer_list<std::vector<Event>> parts) {
        std::vector<Event> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const Case cases[] = {
        {"five together in the first round", round(1000, 5), StepVerdict::Pass, 1, ""},
        {"two rounds short, then five", join({round(1000, 3), round(2000, 4), round(3000, 5)}), StepVerdict::Pass, 3,
         ""},
        {"three rounds short", join({round(1000, 2), round(2000, 1), round(3000, 2)}), StepVerdict::Fail, 3,
         "at most 2 of 5 down together"},
        {"no contact for 29.999 s", {{29999, -1}}, StepVerdict::Pending, 0, ""},
        {"no contact for 30 s", {{29999, -1}, {30000, -1}}, StepVerdict::Fail, 0, "no contact for 30 s"},
        {"a round, then 30 s from its last finger up", join({round(20000, 2), {{50101, -1}}}), StepVerdict::Pending, 1,
         ""},
        {"a round, then 30 s and more", join({round(20000, 2), {{50102, -1}}}), StepVerdict::Fail, 1,
         "no contact for 30 s"},
        {"two fingers held down for ever", {{1000, 1}, {1001, 2}, {500000, -1}}, StepVerdict::Pending, 0, ""},
    };
    const measure::Session before = m_session;
    const check::Check start = m_check;
    const double startT = m_t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_session = before;
        m_check = start;
        m_t = startT;
        PassUpToContacts();
        ASSERT_EQ(m_check.Current(), 20u);
        const double due = m_t - 500;  // the hold's release made the step due
        for (const Event& e : c.events) {
            if (e.down < 0) {
                m_check.Tick(due + e.atMs);
            } else {
                m_check.OnContactsDown(e.down, due + e.atMs);
            }
        }
        EXPECT_EQ(Outcome(20).verdict, c.verdict);
        EXPECT_EQ(Outcome(20).tries, c.tries);
        EXPECT_EQ(m_check.Running(), c.verdict == StepVerdict::Pending);
        if (c.verdict == StepVerdict::Pending) {
            EXPECT_EQ(m_check.DueMs().has_value(), m_check.ContactsDown() == 0);
        }
        const auto additions = check::CheckAdditions(m_check, m_session);
        const auto steps = nlohmann::json::parse(additions.members.back().second);
        EXPECT_EQ(steps[20].value("reason", ""), c.reason);
    }
}

TEST_F(CheckWithoutContacts, LeavesTheContactsStepOutAndSaysSo)
{
    EXPECT_EQ(Outcome(20).verdict, StepVerdict::Skipped);
    PassUpToContacts();
    EXPECT_EQ(m_check.GetState(), State::Passed);
    EXPECT_EQ(Outcome(20).verdict, StepVerdict::Skipped);
}

TEST_F(CheckMachine, EscapeTwiceAborts)
{
    m_check.Escape();
    EXPECT_TRUE(m_check.EscapeArmed());
    Trace(0);  // a stroke in between: the first Escape is forgotten
    m_check.Escape();
    EXPECT_TRUE(m_check.Running());
    m_check.Escape();
    EXPECT_EQ(m_check.GetState(), State::Aborted);
    Trace(1);
    EXPECT_EQ(m_check.Current(), 1u);  // nothing counts once aborted
}

TEST_F(CheckMachine, TimesOutAtItsTimeout)
{
    m_check.Tick(59999);
    EXPECT_TRUE(m_check.Running());
    m_check.Tick(60000);
    EXPECT_EQ(m_check.GetState(), State::TimedOut);
}

TEST(CheckExitStatus, DeadStationsNeverReadAsFailedPanels)
{
    struct Row {
        State state;
        bool written;
        int status;
    };
    const Row rows[] = {
        {State::Passed, true, 0},  {State::Failed, true, 1},  {State::Aborted, true, 3}, {State::TimedOut, true, 3},
        {State::Running, true, 3}, {State::Passed, false, 4}, {State::Failed, false, 4}, {State::Aborted, false, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        EXPECT_EQ(check::CheckExitStatus(row.state, row.written), row.status);
    }
}
