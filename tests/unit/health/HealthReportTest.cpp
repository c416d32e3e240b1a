// The panel's health as the report writes it, a replay judges it again and the
// results overlay shows it, with the limits given for it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "check/HealthVerdict.h"
#include "check/Replay.h"
#include "check/Verdict.h"
#include "health/Tracker.h"
#include "measure/Limits.h"
#include "report/Report.h"
#include "report/VerdictWords.h"
#include "window/HealthRows.h"

namespace {

using json = nlohmann::json;

const measure::Screen kScreen{1000, 800, 10, {}};  // 96 pixels per inch
const report::NumberedScreen kNumbered{1, {{0, 0, 1000, 800}, "A"}};

// A session and the health that watches it.
struct Fed {
    measure::Session session{kScreen};
    health::Tracker tracker{kScreen};

    explicit Fed(const measure::Limits& limits = {}) : session(kScreen, limits) { session.Watch(&tracker); }
    // The session holds a pointer to this object's own tracker, so a copy's session would go on
    // reporting to the original's tracker.
    Fed(const Fed&) = delete;
    Fed& operator=(const Fed&) = delete;

    // Sends the first sample as the landing, the last as the lift and those between as moves. It
    // needs at least two samples: with one, the lift would read past the end of the list.
    void Stroke(std::int64_t id, std::initializer_list<measure::Sample> samples)
    {
        const measure::ContactKey contact{5, id};
        const measure::Sample* s = samples.begin();
        session.Down(contact, true, "touch 5", *s);
        for (++s; s + 1 < samples.end(); ++s) {
            session.Move(contact, *s);
        }
        session.Up(contact, *s);
    }

    // A contact moving right at about 400 mm/s, lost at (250, 400) at 1.1 s and
    // found again 80 ms later about 4 mm ahead; then one that jumps 30 mm in a sample.
    void BreakAndGap()
    {
        // At 96 pixels per inch, 30 px are about 7.9 mm, covered in 20 ms. Each step is longer
        // than 5 mm but equals the stroke's median step, so the stroke has no gap of its own.
        Stroke(1, {{100, 400, 1000}, {130, 400, 1020}, {160, 400, 1040}, {190, 400, 1060}, {220, 400, 1080},
                   {250, 400, 1100}});
        // Lands 15 px, about 4 mm, to the right of the lift and 80 ms after it, which makes the
        // lift a break.
        Stroke(2, {{265, 400, 1180}, {268, 400, 1190}, {271, 400, 1200}, {274, 400, 1210}});
        // Lands 790 ms after the second stroke lifts, too late to count as another break. The step
        // from 106 to 219 is 113 px, about 30 mm, in one 10 ms interval, which makes the gap.
        Stroke(3, {{100, 600, 2000}, {103, 600, 2010}, {106, 600, 2020}, {219, 600, 2030}, {222, 600, 2040},
                   {225, 600, 2050}});
    }
};

// The setting must be valid, because the parse result is dereferenced unchecked. The other limits
// keep their defaults.
measure::Limits WithLimit(const char* setting)
{
    measure::Limits limits;
    measure::Apply(limits, *measure::ParseLimitSetting(setting));
    return limits;
}

TEST(HealthReport, ListsWhereAndWhenThePanelFailedAndItsCoverage)
{
    Fed fed;
    fed.BreakAndGap();
    const json r = json::parse(report::ReportJson(fed.session, kNumbered, {}, nullptr, {}, nullptr, &fed.tracker));
    const json& health = r["health"];
    ASSERT_EQ(health["breaks"].size(), 1u);
    const json& lost = health["breaks"][0];
    // Samples carry milliseconds while the report gives seconds: the lift at 1100 becomes 1.1.
    EXPECT_EQ(lost["time_s"], 1.1);
    EXPECT_EQ(lost["x_px"], 250);
    EXPECT_EQ(lost["y_px"], 400);
    EXPECT_NEAR(lost["x_mm"].get<double>(), 250 * 25.4 / 96, 1e-4);
    // The break belongs to the contact that was lost, not to contact 2, which landed afterwards.
    EXPECT_EQ(lost["contact"], 1);
    ASSERT_EQ(health["gaps"].size(), 1u);
    // A gap is placed halfway between the two samples around it: (106 + 219) / 2 = 162.5.
    EXPECT_EQ(health["gaps"][0]["x_px"], 162.5);
    EXPECT_EQ(health["gaps"][0]["contact"], 3);
    // An empty list is still written out as a list, so a reader can tell that no blips were found.
    EXPECT_EQ(health["blips"], json::array());
    for (const char* list : {"breaks_left_out", "gaps_left_out", "blips_left_out"}) {
        EXPECT_EQ(health[list], 0) << list;
    }
    const json& coverage = health["coverage"];
    // The screen is 264.6 x 211.7 mm at 96 pixels per inch; divided into cells of about 5 mm, that
    // gives 52.9 and 42.3, rounded to 53 and 42.
    EXPECT_EQ(coverage["columns"], 53);
    EXPECT_EQ(coverage["rows"], 42);
    EXPECT_GT(coverage["touched"].get<int>(), 0);
    EXPECT_EQ(coverage["touched"].get<int>() + coverage["untouched"].get<int>(), 53 * 42);
    EXPECT_NEAR(coverage["cell_mm"].get<double>(), 1000 * 25.4 / 96 / 53, 1e-4);
    // Judged by no limit, the health leaves the verdict and the limits as they were.
    EXPECT_EQ(r["verdict"], report::VerdictName(fed.session.Overall()));
    // A health limit appears among the report's limits only when one was given.
    EXPECT_FALSE(r["limits"].contains("breaks"));
}

TEST(HealthReport, WithoutTheHealthTheReportIsAsBefore)
{
    Fed fed;
    fed.BreakAndGap();
    const std::string plain = report::ReportJson(fed.session, kNumbered);
    EXPECT_FALSE(json::parse(plain).contains("health"));
    json withHealth = json::parse(report::ReportJson(fed.session, kNumbered, {}, nullptr, {}, nullptr, &fed.tracker));
    // With the health entry removed, the rest must equal the plain report, which shows that
    // passing a tracker adds that entry and changes nothing else. Comparing parsed JSON ignores
    // layout.
    withHealth.erase("health");
    EXPECT_EQ(withHealth, json::parse(plain));
}

struct LimitCase {
    const char* setting;
    bool fails;
    const char* line;  // the summary's line of the health
};

// One break and one gap, against each limit at its edge.
TEST(HealthReport, ALimitGivenJudgesTheReportTheReplayAndTheOverlay)
{
    // A limit is the highest count allowed, so one break passes breaks=1 and fails breaks=0.
    const LimitCase cases[] = {
        {"breaks=0", true, "  health: failed breaks (1, at most 0)\n"},
        {"breaks=1", false, ""},
        {"gaps=0", true, "  health: failed gaps (1, at most 0)\n"},
        {"gaps=1", false, ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.setting);
        const measure::Limits limits = WithLimit(c.setting);
        Fed fed(limits);
        fed.BreakAndGap();
        const std::string text = report::ReportJson(fed.session, kNumbered, {}, nullptr, {}, nullptr, &fed.tracker);
        const json r = json::parse(text);
        // The usual limits are listed in every report, and the one health limit given adds a
        // single entry.
        EXPECT_EQ(r["limits"].size(), measure::kLimitCount + 1u);
        EXPECT_EQ(r["verdict"] == "fail", c.fails);

        // The replay judges from the report's text alone, without the session, and has to reach
        // the same result under the same limits.
        const check::ReplayResult again = check::ReplayText(text, limits);
        ASSERT_EQ(again.problem, "");
        EXPECT_EQ(again.status == check::kExitFail, c.fails) << again.summary;
        EXPECT_NE(again.summary.find(c.line), std::string::npos) << again.summary;
        // The same report replayed with no health limit is judged as without one.
        const check::ReplayResult unjudged = check::ReplayText(text, measure::Limits{});
        // The report itself lists the health limit it was written with, yet the replay ignores it:
        // only limits passed by the caller judge the health.
        EXPECT_EQ(unjudged.summary.find("health"), std::string::npos);
        EXPECT_NE(unjudged.status, check::kExitFail);

        const std::vector<platform::OverlayRow> rows = window::HealthRows(fed.tracker, limits);
        ASSERT_EQ(rows.size(), 4u);
        // Breaks are in the first row and gaps in the second, so the first letter of the setting
        // picks the row it judges.
        const platform::OverlayRow& judged = rows[c.setting[0] == 'b' ? 0 : 1];
        EXPECT_EQ(judged.mark, c.fails ? platform::OverlayMark::kFail : platform::OverlayMark::kPass) << judged.text;
    }
}

TEST(HealthReport, AnOlderReportWithoutHealthKeepsItsVerdictUnderAHealthLimit)
{
    Fed fed;
    fed.BreakAndGap();
    const std::string old = report::ReportJson(fed.session, kNumbered);
    const check::ReplayResult plain = check::ReplayText(old, measure::Limits{});
    // The session did have a break, but a report written without the tracker doesn't record it, so
    // the limit has nothing to judge.
    const check::ReplayResult limited = check::ReplayText(old, WithLimit("breaks=0"));
    EXPECT_EQ(limited.problem, "");
    EXPECT_EQ(limited.status, plain.status);
    EXPECT_EQ(limited.summary, plain.summary);
}

TEST(HealthReport, AReportsHealthIsReadBoundedAndRefusedWhenMalformed)
{
    Fed fed;
    fed.BreakAndGap();
    json doc = json::parse(report::ReportJson(fed.session, kNumbered, {}, nullptr, {}, nullptr, &fed.tracker));
    const measure::Limits limits = WithLimit("breaks=1000");

    json leftOut = doc;
    // Entries left out count towards the limit: the total is 1,001 against at most 1,000, although
    // the list holds one.
    leftOut["health"]["breaks_left_out"] = 1000;  // 1 listed and 1,000 left out
    EXPECT_EQ(check::ReplayText(leftOut.dump(), limits).status, check::kExitFail);

    json overlong = doc;
    overlong["health"]["breaks"] = json::array();
    // The inclusive bound makes one entry more than allowed. Repeating a valid entry leaves the
    // length as the only reason to refuse the list.
    for (std::size_t i = 0; i <= health::kMaxEntries; ++i) {
        overlong["health"]["breaks"].push_back(doc["health"]["breaks"][0]);
    }
    EXPECT_EQ(check::ReplayText(overlong.dump(), limits).problem, "health: a list of more than 1000 entries");

    json malformed = doc;
    // The limit given concerns breaks, but a malformed gaps list still refuses the report's
    // health.
    malformed["health"]["gaps"] = 3;
    EXPECT_EQ(check::ReplayText(malformed.dump(), limits).problem,
              "health: breaks and gaps are not lists with their counts left out");
}

TEST(HealthReport, HealthLimitsAreWholeCountsAndAnOverlayOfACleanSessionIsUnchanged)
{
    std::string_view problem;
    EXPECT_FALSE(measure::ParseLimitSetting("breaks=1.5", &problem));
    EXPECT_EQ(problem, "value is not a whole number");
    EXPECT_FALSE(measure::ParseLimitSetting("gaps=-1", &problem));
    EXPECT_EQ(problem, "value out of range");
    const measure::Limits limits = WithLimit("gaps=3");
    // Health limits are indexed by the enum, and one that wasn't set stays empty rather than being
    // 0, which would mean that none are allowed.
    EXPECT_EQ(limits.health[static_cast<std::size_t>(measure::HealthLimit::Gaps)], 3.0);
    EXPECT_FALSE(limits.health[static_cast<std::size_t>(measure::HealthLimit::Breaks)]);

    const health::Tracker clean(kScreen);
    // Rows appear once there is something to show or a limit to judge. With gaps=3 given, even a
    // tracker that saw nothing adds four rows to the two below.
    EXPECT_TRUE(window::HealthRows(clean, measure::Limits{}).empty());
    const std::vector<platform::OverlayRow> rows{{"heading"}, {"verdict"}};
    EXPECT_EQ(window::WithHealthRows(rows, clean, limits).size(), 6u);
    // The health rows go in ahead of the last row, so the verdict stays at the bottom.
    EXPECT_EQ(window::WithHealthRows(rows, clean, limits).back().text, "verdict");
}

}  // namespace

namespace {

// A check's status once its health is judged: an exceeded limit fails a pass
// and an incomplete check, never a station that could not test.
TEST(HealthReport, AnExceededLimitFailsAPassOrAnIncompleteCheckAndNoStationThatCouldNotTest)
{
    const measure::Limits limits = WithLimit("breaks=0");
    // Breaks come first in the counts: {1, 0} exceeds breaks=0.
    const health::Counts one{1, 0}, none{0, 0};
    const struct {
        int status;
        int exceeded;  // with one break
    } cases[] = {
        {check::kExitPass, check::kExitFail},
        {check::kExitIncomplete, check::kExitFail},
        {check::kExitFail, check::kExitFail},
        {check::kExitCouldNotRun, check::kExitCouldNotRun},
        {check::kExitUsage, check::kExitUsage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(check::WithHealth(c.status, one, limits), c.exceeded);
        // With no breaks the limit is met, and judging the health must leave every status as it
        // was.
        EXPECT_EQ(check::WithHealth(c.status, none, limits), c.status);
        EXPECT_EQ(check::WithHealth(c.status, one, measure::Limits{}), c.status) << "no limit given";
    }
}

}  // namespace
