// The report: written as JSON, read back with the same library, field by
// field; and written to files in one step.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "measure/Session.h"
#include "platform/Clock.h"
#include "report/Report.h"
#include "report/ReportFile.h"
#include "tests/support/TempDir.h"

using nlohmann::json;

namespace {

// Every contact comes from device 0, so the contact's number alone tells them apart.
measure::ContactKey Finger(std::int64_t id)
{
    return measure::ContactKey{0, id};
}

// A small session: one trace down the middle line, a tap on a crossing, one
// contact from a device whose name is not valid UTF-8.
measure::Session SmallSession(measure::PhysicalSize size)
{
    measure::Session session(measure::Screen{1920, 1080, 10, size});
    session.Down(Finger(1), true, "mouse", {960, 100, 10});
    // The 199 moves go from y 104 at 18 ms to y 896 at 1602 ms. With the press and the release
    // that makes 201 samples, about 8 ms apart, or some 125 a second against the limit of 60.
    for (int i = 1; i < 200; ++i) {
        session.Move(Finger(1), {960, static_cast<float>(100 + 4 * i), 10 + 8.0 * i});
    }
    // The half millisecond shows that a sample's time keeps its fraction in the report.
    session.Up(Finger(1), {960, 900, 1610.5});
    // The tap lies a quarter of a pixel right of the crossing at 960, 540. A float holds 960.25
    // exactly, so the offset expected in the report has no rounding from the input.
    session.Down(Finger(4), false, "panel \xff", {960.25f, 540, 2000});
    session.Up(Finger(4), {960.25f, 540, 2040});
    return session;
}

json Parsed(const measure::Session& session)
{
    // The rectangle is given by its edges, from 1920 to 3840 across, so the report's x and width
    // are both 1920.
    const report::NumberedScreen screen{2, {{1920, 0, 3840, 1080}, "DP-1"}};
    const std::string text = report::ReportJson(session, screen);
    // The text ends in a newline, which the parser would pass over in silence, so it is checked
    // before parsing.
    EXPECT_EQ(text.back(), '\n');
    return json::parse(text);
}

}  // namespace

TEST(Report, FieldsAndTypesOfASmallSession)
{
    // A screen 527 mm wide with 1920 pixels has about 0.2745 mm to a pixel, which the figures in
    // millimetres below rest on.
    const json r = Parsed(SmallSession(measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)));
    EXPECT_EQ(r["format"], "touchtest-report/1");
    EXPECT_EQ(r["screen"]["index"], 2);
    EXPECT_EQ(r["screen"]["x"], 1920);
    EXPECT_EQ(r["screen"]["width"], 1920);
    EXPECT_EQ(r["screen"]["name"], "DP-1");
    EXPECT_EQ(r["screen"]["width_mm"], 527.0);
    EXPECT_EQ(r["screen"]["height_mm"], 296.0);
    EXPECT_EQ(r["tolerance_percent"], 1.0);
    EXPECT_EQ(r["limits"].size(), 7u);
    EXPECT_EQ(r["limits"]["accuracy_edge"], 2.0);
    EXPECT_EQ(r["limits"]["report_rate"], 60.0);

    ASSERT_EQ(r["strokes"].size(), 2u);
    const json& trace = r["strokes"][0];
    EXPECT_EQ(trace["contact"], 1);
    EXPECT_EQ(trace["device_id"], 0);
    EXPECT_EQ(trace["primary"], true);
    EXPECT_EQ(trace["kind"], "trace");
    EXPECT_EQ(trace["device"], "mouse");
    ASSERT_EQ(trace["samples"].size(), 201u);
    // A sample is an array of time, x and y in that order, without names.
    EXPECT_EQ(trace["samples"][0], json::array({10.0, 960.0, 100.0}));
    EXPECT_EQ(trace["samples"][200][0], 1610.5);
    EXPECT_EQ(trace["target"], json({{"axis", "vertical"}, {"percent", 50.0}, {"position", 960}}));
    for (const char* figure :
         {"max_offset_mm", "mean_offset_mm", "rms_offset_mm", "linearity_mm", "inside_band", "report_rate_hz"}) {
        EXPECT_TRUE(trace[figure].is_number()) << figure;
    }
    // A figure that does not apply to this kind of stroke stays in the report as null. The report
    // is read through a const reference, where the library needs the key to be there.
    for (const char* figure : {"jitter_mm", "dx_mm", "dy_mm"}) {
        EXPECT_TRUE(trace[figure].is_null()) << figure;
    }
    EXPECT_EQ(trace["verdict"], "pass");
    EXPECT_EQ(trace["failed"], json::array());

    const json& tap = r["strokes"][1];
    EXPECT_EQ(tap["kind"], "tap");
    EXPECT_EQ(tap["primary"], false);
    EXPECT_EQ(tap["device"], "panel \xef\xbf\xbd");  // the invalid byte replaced, not an error
    // A tap's target is a point, x and y, where a trace's is a line with its axis, percent and
    // position.
    EXPECT_EQ(tap["target"], json({{"x", 960}, {"y", 540}}));
    EXPECT_EQ(tap["dx_mm"], 0.0686);  // 0.25 px of 527/1920 mm, to a tenth of a micrometre
    EXPECT_TRUE(tap["linearity_mm"].is_null());
    EXPECT_EQ(tap["verdict"], "pass");

    ASSERT_EQ(r["lines"].size(), 10u);
    EXPECT_EQ(r["lines"][0]["axis"], "vertical");
    EXPECT_EQ(r["lines"][0]["percent"], 5.0);
    // A line's stroke is an index into the strokes array, not a contact number: the trace is
    // contact 1 but stroke 0. A line nobody has drawn has a null stroke and the verdict "none".
    EXPECT_EQ(r["lines"][2]["stroke"], 0);
    EXPECT_EQ(r["lines"][2]["verdict"], "pass");
    EXPECT_TRUE(r["lines"][3]["stroke"].is_null());
    EXPECT_EQ(r["lines"][3]["verdict"], "none");
    EXPECT_EQ(r["lines"][9]["axis"], "horizontal");
    EXPECT_EQ(r["lines"][9]["position"], 1025);
    // The first contact is lifted at 1610.5 ms, before the second comes down at 2000 ms, so no two
    // were ever down together.
    EXPECT_EQ(r["contacts_most"], 1);
    EXPECT_TRUE(r["edge_reach_mm"]["left"].is_number());
    EXPECT_EQ(r["edge_reach_mm"].size(), 4u);
    EXPECT_EQ(r["samples_dropped"], 0);
    // Both strokes pass, yet the session as a whole does not, as there are lines without a stroke.
    EXPECT_EQ(r["verdict"], "incomplete");
}

// Every report says how it ended, right after its verdict; a check's
// additions say it for the check, whatever the window's end says.
TEST(Report, TheStateFollowsTheVerdictInEveryReport)
{
    const measure::Session session = SmallSession(measure::PhysicalSize{});
    const struct {
        report::EndState state;
        const char* word;
    } cases[] = {{report::EndState::kComplete, "complete"},
                 {report::EndState::kAborted, "aborted"},
                 {report::EndState::kTimedOut, "timed out"},
                 {report::EndState::kInterrupted, "interrupted"},
                 {report::EndState::kDisplayLost, "display lost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const report::SessionEnd end{c.state, std::nullopt};
        const std::string text = report::ReportJson(session, report::NumberedScreen{}, {}, nullptr, end);
        // The raw text is searched, as the parsed object does not keep the order of its members.
        // The closing brace in the pattern also makes the state the last member of the report.
        EXPECT_NE(text.find(std::string(R"("verdict":"incomplete","state":")") + c.word + "\"}"), std::string::npos)
            << text.substr(text.size() - 80);
        report::ReportAdditions additions;
        additions.verdict = "fail";
        additions.state = c.state;
        // The window's end says interrupted in every round while the check's additions say the
        // round's own state, so a report that took the wrong one would fail in four of the five
        // rounds.
        const report::SessionEnd interrupted{report::EndState::kInterrupted, std::nullopt};
        const json checked = json::parse(report::ReportJson(session, {}, {}, &additions, interrupted));
        EXPECT_EQ(checked["state"], c.word);
    }
}

// Who made the report and when: right after the format, and the rest of the
// report's bytes as they were without it.
TEST(Report, TheOriginFollowsTheFormatAndChangesNothingElse)
{
    const measure::Session session = SmallSession(measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080));
    const report::NumberedScreen screen{2, {{1920, 0, 3840, 1080}, "DP-1"}};
    report::Origin origin;
    // The quotes in the id must come out escaped, as the expected members below spell them.
    origin.id = "SN \"42\"";
    origin.started = "2026-12-30T18:05:12+00:00";
    origin.ended = "2026-12-30T18:06:01+00:00";
    origin.host = "station-7";
    origin.programVersion = "1.0.0.1";
    const std::string plain = report::ReportJson(session, screen);
    const std::string made = report::ReportJson(session, screen, {}, nullptr, {}, &origin);
    const std::string members =
        "\"id\":\"SN \\\"42\\\"\",\"started\":\"2026-12-30T18:05:12+00:00\","
        "\"ended\":\"2026-12-30T18:06:01+00:00\",\"host\":\"station-7\","
        "\"program\":{\"name\":\"touchtest\",\"version\":\"1.0.0.1\"},";
    const std::string head = "{\"format\":\"touchtest-report/1\",";
    // Asserted and not just expected, because the next comparison cuts the plain report at the
    // head's length.
    ASSERT_EQ(plain.rfind(head, 0), 0u);
    // Comparing whole texts and not parsed values holds the order of members and the spelling of
    // numbers too.
    EXPECT_EQ(made, head + members + plain.substr(head.size()));

    origin.id.reset();
    EXPECT_TRUE(json::parse(report::ReportJson(session, screen, {}, nullptr, {}, &origin))["id"].is_null());
}

TEST(Report, TimesAreIsoWithTheirOffsetFromUtc)
{
    struct Case {
        platform::LocalTime time;
        const char* iso;
    };
    // The last field is the offset from UTC in minutes, and the other fields are already local
    // time, so writing them only adds the zone and shifts nothing. For example -210 is 3 hours 30
    // minutes behind and gives -03:30, and 345 gives +05:45.
    const Case cases[] = {
        {{2026, 12, 30, 18, 5, 12, 0}, "2026-12-30T18:05:12+00:00"},
        {{2026, 7, 1, 14, 0, 0, 120}, "2026-07-01T14:00:00+02:00"},
        {{2026, 12, 30, 18, 5, 12, -210}, "2026-12-30T18:05:12-03:30"},
        {{1999, 1, 2, 3, 4, 5, 345}, "1999-01-02T03:04:05+05:45"},
        {{2030, 2, 28, 23, 59, 59, -720}, "2030-02-28T23:59:59-12:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        const std::string iso = report::IsoTime(c.time);
        EXPECT_EQ(iso, c.iso);
        // The date and time take 19 characters, as in "2026-12-30T18:05:12", and the zone is the
        // rest, so the two parts put together give the whole time back.
        EXPECT_EQ(report::TimeWithoutZone(iso), std::string(c.iso).substr(0, 19));
        EXPECT_EQ(report::ZoneOf(iso), std::string(c.iso).substr(19));
    }
    // Each is a near miss: nothing at all, no offset, Z for the offset, a space for the T, an
    // offset without its colon, a letter among the seconds. Both functions answer with an empty
    // string and not with the part that could be read.
    for (const char* notIso : {"", "2026-12-30T18:05:12", "2026-12-30T18:05:12Z", "2026-12-30 18:05:12+00:00",
                               "2026-12-30T18:05:12+0000", "2026-12-30T18:05:1x+00:00"}) {
        SCOPED_TRACE(notIso);
        EXPECT_EQ(report::TimeWithoutZone(notIso), "");
        EXPECT_EQ(report::ZoneOf(notIso), "");
    }
}

namespace {

// Sets TZ (unsets it for null) and has the C runtime read it again.
void SetZone(const char* zone)
{
#ifdef _WIN32
    // An empty value removes the variable here, which is what a null zone asks for.
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if (zone) {
        setenv("TZ", zone, 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
#endif
}

}  // namespace

// The station's zone as the process has it: its offset at that instant, summer time included.
TEST(Report, LocalTimeIsTheZonesAtThatInstant)
{
    const char* before = std::getenv("TZ");
    // The value is copied since changing TZ may spoil what getenv pointed to. After that the
    // pointer is only tested for null, to tell a variable that was unset from one that was empty.
    const std::string saved = before ? before : "";
    struct Case {
        const char* zone;
        std::int64_t utcSeconds;
        const char* iso;
    };
    // The sign in TZ runs the other way from ISO's: "XST+3:30" is west of UTC and gives -03:30.
    // Its instant is 12600 seconds after the first one, so both clocks show 18:05:12. The two CET
    // rows share a zone but lie in July and December, giving +02:00 and +01:00, so the offset must
    // be that of the instant and not today's.
    const Case cases[] = {
        {"UTC0", 1798653912, "2026-12-30T18:05:12+00:00"},
        {"XST+3:30", 1798666512, "2026-12-30T18:05:12-03:30"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782907200, "2026-07-01T14:00:00+02:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1798653912, "2026-12-30T19:05:12+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.iso);
        SetZone(c.zone);
        const auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(c.utcSeconds));
        EXPECT_EQ(report::IsoTime(platform::LocalTimeOf(instant)), c.iso);
    }
    // The zone holds for the whole process, so it is put back for the tests that follow, and unset
    // again if it was unset.
    SetZone(before ? saved.c_str() : nullptr);
}

TEST(Report, UnknownSizeIsNullAndSaidSo)
{
    const json r = Parsed(SmallSession(measure::PhysicalSize()));
    EXPECT_TRUE(r["screen"]["width_mm"].is_null());
    EXPECT_TRUE(r["screen"]["height_mm"].is_null());
    EXPECT_EQ(r["screen"]["size_known"], false);
    // With no size known the scale falls back to 96 pixels an inch, 25.4 / 96 or about 0.2646 mm a
    // pixel, so lengths can still be worked out while the size itself stays null.
    EXPECT_DOUBLE_EQ(r["screen"]["mm_per_pixel"]["x"].get<double>(), 25.4 / 96);
}

TEST(Report, TheTouchDevicesTheirMappingAndTheWarning)
{
    const measure::Session session = SmallSession(measure::PhysicalSize());
    // No touch information is passed here, so these are the defaults: an unknown mapping, an empty
    // list and no warning.
    const json none = Parsed(session)["touch"];
    EXPECT_EQ(none["mapped_by"], "unknown");
    EXPECT_EQ(none["devices"], json::array());
    EXPECT_TRUE(none["warning"].is_null());

    report::TouchInfo touch;
    touch.mappedBy = "x server";
    touch.devices = {{11, "Panel \xff", true, "screen 1 (DP-1)"},
                     {12, "Pad", false, "all screens (spread over the whole desktop)"}};
    touch.warning = "touchtest: no touch device drives screen 2";
    const json r = json::parse(report::ReportJson(session, report::NumberedScreen{}, touch))["touch"];
    EXPECT_EQ(r["mapped_by"], "x server");
    ASSERT_EQ(r["devices"].size(), 2u);
    // The whole object is compared, so a member added to a device would fail here too. The byte
    // 0xff in the name comes out as U+FFFD.
    EXPECT_EQ(r["devices"][0],
              json({{"id", 11}, {"name", "Panel \xef\xbf\xbd"}, {"direct", true}, {"mapping", "screen 1 (DP-1)"}}));
    EXPECT_EQ(r["devices"][1]["direct"], false);
    EXPECT_EQ(r["warning"], "touchtest: no touch device drives screen 2");
}

TEST(ReportFile, WrittenWholeInOneStepOrRefused)
{
    testing_support::TempDir dir;
    const std::string path = dir.File("report.json");
    std::string problem;
    EXPECT_TRUE(report::CanWriteReport(path, &problem));
    ASSERT_TRUE(report::WriteReport(path, "{\"a\":1}\n", &problem)) << problem;
    // The second write must replace the first and not add to it, so only the second text may be
    // read back.
    ASSERT_TRUE(report::WriteReport(path, "{\"b\":2}\n", &problem)) << problem;
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"b\":2}\n");
    // Nothing but the report is left in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // None of these folders exists, and neither the trial nor the write may succeed by making
    // them.
    const std::string missing = dir.Path() + "/no/such/dir/report.json";
    EXPECT_FALSE(report::CanWriteReport(missing, &problem));
#ifdef _WIN32
    // The reason is the system's, in its own words.
    EXPECT_EQ(problem.rfind("cannot create a file there: ", 0), 0u) << problem;
#else
    EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
#endif
    EXPECT_FALSE(report::WriteReport(missing, "{}", &problem));
    EXPECT_FALSE(report::CanWriteReport(dir.Path(), &problem));
    EXPECT_TRUE(report::CanWriteReport("-", &problem));
}
