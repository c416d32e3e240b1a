// The wipe step: what the operator's strokes over the screen come to, as a
// table of wipes, and what its failure says in the report, the summary, the
// JUnit file and a replay.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "check/Check.h"
#include "check/CheckTexts.h"
#include "check/Figures.h"
#include "check/Replay.h"
#include "check/Verdict.h"
#include "report/Report.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"

using check::Reason;
using check::StepVerdict;
using measure::Sample;

namespace {

// 16 x 9 cells of 30 px (5 mm), the fewest a grid has.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// 480 / 30 is 16 columns and 270 / 30 is 9 rows, so the grid has 144 cells; the untouched counts
// below are taken from that number.
constexpr int kCellPx = 30;
// Steps are numbered from 0 and the lines come first, so the number of line steps is also the
// index of the step after them.
constexpr std::size_t kWipeStep = check::kLineSteps;

measure::Screen Panel()
{
    return measure::Screen{kWidth, kHeight, 10, measure::PhysicalSize::FromMillimetres({80, 45}, kWidth, kHeight)};
}

// A check with the wipe step, and the strokes that reach it and wipe.
class WipeRun {
public:
    WipeRun() : m_check(Panel(), {}, Config(), 0) {}

    // Static, because the constructor calls it while the members are still being set up. The first
    // 0 leaves the contacts step out.
    static check::CheckConfig Config()
    {
        check::CheckConfig config{0, 0};
        config.wipe = true;
        return config;
    }

    // Plays one whole contact: the first sample lands, the last lifts and those between move.
    // `samples` must not be empty. The id goes up with every call, so no two strokes share a
    // contact.
    void Feed(const std::vector<Sample>& samples)
    {
        const measure::ContactKey finger{7, ++m_id};
        m_session.Down(finger, true, "finger", samples.front());
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            m_session.Move(finger, samples[i]);
        }
        m_session.Up(finger, samples.back());
        // The clock goes to the last sample's time before the stroke is judged; the idle wait is
        // expected to count from there.
        m_check.SetClock(samples.back().tMs);
        m_check.OnStroke(m_session.Strokes().size() - 1, m_session.Strokes().back());
    }

    // From (x0, y) to (x1, y) in 4-pixel steps 8 ms apart, the samples 60 px
    // past `jumpAt` never sent, then `pauseMs` lifted.
    void Stroke(float x0, float x1, float y, double pauseMs = 500, float jumpAt = -1)
    {
        std::vector<Sample> samples;
        for (float x = x0; x <= x1; x += 4) {
            // Time does not advance over the samples left out, so the jump looks like a single 8
            // ms step. With x0 = 2 and jumpAt = 200 the trace goes from 198 straight to 262, 64 px
            // or about 10.7 mm, and the gap is reported at the middle, 230.
            if (jumpAt < 0 || x <= jumpAt || x >= jumpAt + 60) {
                samples.push_back(Sample{x, y, m_t});
                m_t += 8;
            }
        }
        Feed(samples);
        // m_t already stands 8 ms past the last sample, so the next stroke lands pauseMs + 8 after
        // it.
        m_t += pauseMs;
    }

    // Traces the reference lines exactly, in step order, along x or y by their axis, until the
    // wipe is due. The assertion at the end leaves this helper only; the calling test runs on.
    void PassTheLines()
    {
        for (int i = 0; i < check::kLineSteps; ++i) {
            const auto line = pattern::ReferenceLines(kWidth, kHeight, 10)[static_cast<std::size_t>(i)];
            const bool vertical = line.axis == pattern::Axis::Vertical;
            const int length = vertical ? kHeight : kWidth;
            std::vector<Sample> samples;
            for (int along = 2; along < length - 2; along += 4) {
                const auto across = static_cast<float>(line.position);
                samples.push_back(vertical ? Sample{across, float(along), m_t} : Sample{float(along), across, m_t});
                m_t += 8;
            }
            Feed(samples);
            m_t += 500;
        }
        ASSERT_EQ(m_check.Current(), kWipeStep);
    }

    // A stroke along the middle of each row of cells but `skippedRow`.
    void WipeRows(int skippedRow = -1)
    {
        for (int row = 0; row < kHeight / kCellPx; ++row) {
            if (row != skippedRow) {
                // Row 8 is wiped at y = 8 * 30 + 15 = 255. Samples from x 2 to 478, 4 px apart,
                // land in all 16 cells of the row.
                Stroke(2, kWidth - 2, static_cast<float>(row * kCellPx + kCellPx / 2));
            }
        }
    }

    const check::StepOutcome& Outcome() const { return m_check.Outcomes()[kWipeStep]; }
    // The reason as the report words it, or an empty string for a step without one. Inside this
    // class and the fixture, the name hides the enum of the same name, so a declaration there has
    // to write check::Reason.
    std::string Reason() const
    {
        const auto steps = nlohmann::json::parse(check::CheckAdditions(m_check, m_session).members.back().second);
        return steps[kWipeStep].value("reason", "");
    }

    measure::Session m_session{Panel()};
    check::Check m_check;
    double m_t = 1000;
    std::int64_t m_id = 0;
};

// The fixture holds one run for a test; the table test also makes plain WipeRun objects, to start
// every case afresh.
class Wipe : public testing::Test, public WipeRun {};

}  // namespace

TEST_F(Wipe, ComesAfterTheLinesOnlyWhenAsked)
{
    // The same config without the wipe, to show that asking for it adds exactly one step, between
    // the lines and the first tap.
    const check::Check plain(Panel(), {}, check::CheckConfig{0, 0}, 0);
    for (const check::Step& step : plain.Steps()) {
        EXPECT_NE(step.name, "wipe");
    }
    EXPECT_EQ(m_check.Steps().size(), plain.Steps().size() + 1);
    EXPECT_EQ(m_check.Steps()[kWipeStep].name, "wipe");
    EXPECT_EQ(m_check.Steps()[kWipeStep + 1].name, "tap 1");
}

TEST_F(Wipe, WhatTheWipeComesTo)
{
    struct Case {
        const char* name;
        std::function<void(WipeRun&)> wipe;
        StepVerdict verdict;
        check::Reason reason;
        int untouched;
        std::string said;  // the report's reason
    };
    // m_t is already 508 ms past the last sample, so this tick falls after the wait has run out.
    const auto idle = [](WipeRun& w) { w.m_check.Tick(w.m_t + check::kWipeIdleMs); };
    const Case cases[] = {
        {"every cell touched passes", [](WipeRun& w) { w.WipeRows(); }, StepVerdict::Pass, Reason::None, 0, ""},
        {"the bottom strip left out fails once 60 s pass with no new cell, naming it",
         [&](WipeRun& w) {
             // Row 8 is the bottom one, which leaves its 16 cells untouched.
             w.WipeRows(8);
             idle(w);
         },
         StepVerdict::Fail, Reason::WipeUntouched, 16,
         "no newly touched cell for 60 s: 16 cells untouched, the most at the bottom"},
        {"a wipe never begun fails at its idle time", idle, StepVerdict::Fail, Reason::WipeUntouched, 144,
         "no newly touched cell for 60 s: 144 cells untouched"},
        {"a trace that jumps 10 mm is a gap and fails at once",
         [](WipeRun& w) {
             w.Stroke(2, kWidth - 2, 15);
             // The first row touches 16 cells. The second touches 7 before the jump and 8 after
             // it, missing the cell from x 210 to 240, so 144 - 16 - 15 = 113 remain.
             w.Stroke(2, kWidth - 2, 45, 500, 200);
         },
         StepVerdict::Fail, Reason::WipeGap, 113,
         "the trace jumped: 1 gap at 230, 45 px; 113 cells untouched, the most at the bottom"},
        {"a contact lost and landing again 80 ms later just ahead is a break and fails at once",
         [](WipeRun& w) {
             // The contact lifts at x 238 and the next lands at 250, 12 px or 2 mm further on. The
             // two strokes cover the 16 cells of the top row between them, which leaves 128.
             w.Stroke(2, 238, 15, 80);
             w.Stroke(250, kWidth - 2, 15);
         },
         StepVerdict::Fail, Reason::WipeBreak, 128,
         "the panel lost the contact: 1 break at 238, 15 px; 128 cells untouched, the most at the bottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WipeRun w;
        w.PassTheLines();
        c.wipe(w);
        EXPECT_EQ(w.Outcome().verdict, c.verdict);
        EXPECT_EQ(w.Outcome().reason, c.reason);
        EXPECT_EQ(w.Outcome().untouchedCount, c.untouched);
        EXPECT_EQ(w.Reason(), c.said);
        // The wipe gets a single try: pass or fail, the check goes on to the next step.
        EXPECT_EQ(w.m_check.Current(), kWipeStep + 1) << "the step ended";
    }
}

TEST_F(Wipe, TheReportListsTheUntouchedCellsAndAReplayGivesTheSameReason)
{
    PassTheLines();
    WipeRows(8);
    m_check.Tick(m_t + check::kWipeIdleMs);
    const auto steps = nlohmann::json::parse(check::CheckAdditions(m_check, m_session).members.back().second);
    const nlohmann::json& wipe = steps[kWipeStep];
    ASSERT_EQ(wipe["untouched"].size(), 16u);
    // Cells are written as [column, row] from 0, here running left to right along the bottom row.
    EXPECT_EQ(wipe["untouched"][0], nlohmann::json::parse("[0, 8]"));
    EXPECT_EQ(wipe["untouched"][15], nlohmann::json::parse("[15, 8]"));
    EXPECT_EQ(wipe["untouched_count"], 16);
    EXPECT_EQ(wipe["breaks_count"], 0);
    EXPECT_EQ(wipe["gaps_count"], 0);
    const std::string junit = check::JunitXml(m_check, m_session);
    EXPECT_NE(junit.find("name=\"wipe\""), std::string::npos);
    EXPECT_NE(junit.find("wipe: no newly touched cell for 60 s: 16 cells untouched, the most at the bottom"),
              std::string::npos)
        << junit;
    EXPECT_NE(check::Summary(m_check, m_session).find("  wipe: no newly touched cell for 60 s: 16 cells untouched"),
              std::string::npos);

    // The check is ended first and the additions are built again after it, so that the report to
    // be replayed holds the aborted state.
    m_check.Abort();
    const report::ReportAdditions additions = check::CheckAdditions(m_check, m_session);
    const check::ReplayResult replayed = check::ReplayText(
        report::ReportJson(m_session, report::NumberedScreen{1, {{0, 0, kWidth, kHeight}, "A"}}, {}, &additions), {});
    ASSERT_EQ(replayed.problem, "");
    check::JunitAbout about;
    // Screen number 1 and name "A", as given to the report above; without this the two JUnit texts
    // would differ in their screen property.
    about.screen = "1 (A)";
    // The whole file is compared, so the replay has to reach the same verdicts, times and reasons
    // from the report text alone.
    EXPECT_EQ(replayed.junit, check::JunitXml(m_check, m_session, report::EndState::kAborted, about));
    EXPECT_NE(replayed.summary.find("wipe: no newly touched cell for 60 s: 16 cells untouched, the most at the bottom"),
              std::string::npos)
        << replayed.summary;
}

// The verdict screen's line names where the untouched cells lie in the
// operator's language; the report and the summary keep "the most at the bottom".
TEST_F(Wipe, TheVerdictScreenCountsItAndNamesWhereInTheOperatorsLanguage)
{
    PassTheLines();
    WipeRows(8);
    m_check.Tick(m_t + check::kWipeIdleMs);
    // Worked out once, before any language is chosen; the loop words the same figure in each
    // language.
    const auto figures = check::FailedFigures(m_check, m_session);
    ASSERT_FALSE(figures.empty());
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {nullptr, "Wipe: no newly touched cell for 60 s, 16 cells untouched, 0 breaks or gaps, the most at the bottom"},
        {"german.ini",
         "Wischen: 60 s lang kein neues Feld berührt, 16 Felder nicht berührt, 0 Abbrüche oder Sprünge, die meisten "
         "unten"},
        {"japanese.ini", nullptr},  // the word the file gives, wherever its grammar puts it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "built-in English");
        check::CheckTexts texts;
        if (c.file) {
            CProfileReader reader(std::string(TOUCHTEST_SOURCE_DIR "/resources/lang/") + c.file);
            // The reader ends with this block while `texts` is used after it, so the strings have
            // to be fetched during construction. A key the file lacks falls back to the English
            // text passed in.
            texts = check::CheckTexts([&reader](const char* key, const char* english) {
                return reader.ReadString(settings::kApplicationSection, key, english);
            });
        }
        const std::string line = texts.FigureLine(m_check, figures.front());
        if (c.line) {
            EXPECT_EQ(line, c.line);
        }
        // "bottom" is the fixed word kept in the outcome; RegionText turns it into the word of the
        // language, which must appear in the line in place of the English one.
        const std::string region = texts.RegionText("bottom");
        ASSERT_FALSE(region.empty());
        EXPECT_NE(line.find(region), std::string::npos) << line;
        if (c.file) {
            EXPECT_EQ(line.find("bottom"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(Outcome().untouchedMost, "bottom") << "the report's word";
}

// The wait for a new cell runs while no finger is down: a finger held still
// past it fails nothing until it lifts, and a stroke that touches a new cell
// begins the wait again.
TEST_F(Wipe, AFingerDownHoldsTheIdleWaitOffAndANewCellBeginsItAgain)
{
    PassTheLines();
    const double due = *m_check.DueMs();
    // PassTheLines leaves m_t 8 ms for the next sample and 500 ms of pause beyond the last sample,
    // and both are taken off again.
    EXPECT_EQ(due, m_t - 500 - 8 + check::kWipeIdleMs) << "from the last line's last sample";
    m_check.OnContactsDown(1, m_t);
    EXPECT_FALSE(m_check.DueMs());
    // A second past the old deadline, yet the step stays pending because a finger is down.
    m_check.Tick(due + 1000);
    EXPECT_EQ(Outcome().verdict, StepVerdict::Pending);
    m_check.OnContactsDown(0, due + 2000);
    // The strokes' time is moved up to the moment the finger lifted, so that the next samples do
    // not lie before it.
    m_t = due + 2000;
    Stroke(2, kWidth - 2, 15);
    EXPECT_EQ(*m_check.DueMs(), m_t - 500 - 8 + check::kWipeIdleMs) << "from the stroke's last sample";
    // Ticking at exactly the due time is enough to fail the step. One row was wiped, so cells are
    // still untouched.
    m_check.Tick(*m_check.DueMs());
    EXPECT_EQ(Outcome().verdict, StepVerdict::Fail);
    EXPECT_EQ(Outcome().reason, Reason::WipeUntouched);
}
