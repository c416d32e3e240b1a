// Replaying saved reports: a check's report judged again gives its verdict,
// stricter limits turn a pass into a fail, and whatever else a file holds
// gets one line naming the problem, never a crash or a hang.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "check/Replay.h"
#include "check/Verdict.h"
#include "report/ReportReader.h"

using measure::Sample;

namespace {

measure::Screen Panel()
{
    return measure::Screen{1000, 800, 10, measure::PhysicalSize::FromMillimetres({250, 200}, 1000, 800)};
}

// A check driven as the window drives it, by strokes a real session measured.
class RecordedCheck {
public:
    explicit RecordedCheck(int contacts = 0) : m_check(Panel(), {}, {contacts, 0}) {}

    void Stroke(const std::vector<Sample>& samples)
    {
        m_session.Down({0, 0}, true, "mouse", samples.front());
        for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
            m_session.Move({0, 0}, samples[i]);
        }
        m_session.Up({0, 0}, samples.back());
        m_check.SetClock(m_t);
        m_check.OnStroke(m_session.Strokes().size() - 1, m_session.Strokes().back());
    }

    // Along reference line `index`, `offsetPx` right of or below it.
    void Trace(int index, int offsetPx = 0)
    {
        const pattern::ReferenceLine line = pattern::ReferenceLines(1000, 800, 10)[static_cast<std::size_t>(index)];
        const bool vertical = line.axis == pattern::Axis::Vertical;
        std::vector<Sample> samples;
        for (int along = 10; along < (vertical ? 790 : 990); along += 4) {
            const auto at = static_cast<float>(line.position + offsetPx);
            samples.push_back(vertical ? Sample{at, float(along), m_t += 8} : Sample{float(along), at, m_t += 8});
        }
        Stroke(samples);
    }

    // On the crossing due, for `ms`.
    void Press(double ms, float dx = 0)
    {
        const measure::Crossing at = m_check.Steps()[m_check.Current()].target;
        Stroke({Sample{float(at.x) + dx, float(at.y), m_t += 500}, Sample{float(at.x) + dx, float(at.y), m_t += ms}});
    }

    // The taps and the hold done right.
    void PassTapsAndHold()
    {
        while (m_check.Running() && m_check.Steps()[m_check.Current()].kind != check::StepKind::Contacts) {
            Press(m_check.Steps()[m_check.Current()].kind == check::StepKind::Hold ? 3200 : 100);
        }
    }

    // The report, with `origin` when given.
    std::string Report(const report::Origin* origin = nullptr) const
    {
        const report::ReportAdditions additions = check::CheckAdditions(m_check, m_session);
        return report::ReportJson(m_session, report::NumberedScreen{1, {{0, 0, 1000, 800}, "A"}}, {}, &additions, {},
                                  origin);
    }

    measure::Session m_session{Panel()};
    check::Check m_check;
    double m_t = 0;
};

// The report of a check whose every step passed (contacts left out); with
// `junit`, the report says who made it and when, and the check's own JUnit
// file goes there.
std::string PassedCheckReport(std::string* junit = nullptr)
{
    RecordedCheck run;
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        run.Trace(line);
    }
    run.PassTapsAndHold();
    EXPECT_EQ(run.m_check.GetState(), check::State::Passed);
    report::Origin origin;
    origin.id = "run 7";
    origin.started = "2026-12-30T18:05:12+01:00";
    origin.ended = "2026-12-30T18:07:40+01:00";
    origin.host = "station-7";
    origin.programVersion = "1.0.0.1";
    if (junit) {
        *junit = check::JunitXml(run.m_check, run.m_session, report::EndState::kComplete, {origin, "1 (A)"});
    }
    return run.Report(junit ? &origin : nullptr);
}

std::string Format(const char* line, const std::string& path)
{
    std::string out(std::strlen(line) + path.size(), '\0');
    out.resize(static_cast<std::size_t>(std::snprintf(out.data(), out.size() + 1, line, path.c_str())));
    return out;
}

// `head`, then `open` `times` times, `middle`, `close` as often and a brace.
std::string Nested(const std::string& head, const std::string& open, const std::string& middle,
                   const std::string& close, std::size_t times)
{
    std::string text = head;
    text.reserve(head.size() + (open.size() + close.size()) * times + middle.size() + 1);
    for (std::size_t i = 0; i < times; ++i) {
        text += open;
    }
    text += middle;
    for (std::size_t i = 0; i < times; ++i) {
        text += close;
    }
    return text + "}";
}

}  // namespace

TEST(Replay, ACheckReportGivesItsVerdictAgainAndStricterLimitsFailIt)
{
    const std::string text = PassedCheckReport();
    const check::ReplayResult again = check::ReplayText(text, measure::Limits{});
    EXPECT_EQ(again.problem, "");
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.summary.find("check pass"), std::string::npos);
    EXPECT_NE(again.junit.find("testsuite"), std::string::npos);

    measure::Limits strict;
    strict[measure::Limit::ReportRate] = 1000;  // the traces came at 125 Hz
    const check::ReplayResult stricter = check::ReplayText(text, strict);
    EXPECT_EQ(stricter.status, 1) << stricter.summary;
    EXPECT_NE(stricter.summary.find("line 1: report_rate 125.00 Hz, limit at least 1e+03 Hz"), std::string::npos)
        << stricter.summary;
}

// The check's optional steps side by side: hands-off first, the wipe after
// the lines, separation last; a check aborted at the wipe replays into the
// same steps, summary and JUnit file.
TEST(Replay, EveryOptionalStepTogetherKeepsItsPlaceAndReplays)
{
    check::CheckConfig config{5, 0};
    config.handsOffMs = 1000;
    config.wipe = true;
    config.separation = true;
    RecordedCheck run;
    run.m_check = check::Check(Panel(), {}, config);
    std::vector<std::string> names;
    for (const check::Step& step : run.m_check.Steps()) {
        names.push_back(step.name);
    }
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front(), "hands-off");
    EXPECT_EQ(names[11], "wipe");
    EXPECT_EQ(names[12], "tap 1");
    EXPECT_EQ(names[22], "contacts");
    EXPECT_EQ(names.back(), "separation");

    run.m_check.Tick(1000);  // the hands-off step passes untouched
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        run.Trace(line);
    }
    ASSERT_EQ(run.m_check.Steps()[run.m_check.Current()].kind, check::StepKind::Wipe);
    run.m_check.Abort();
    const std::string text = run.Report();
    const nlohmann::json report = nlohmann::json::parse(text);
    ASSERT_EQ(report["steps"].size(), 24u);
    EXPECT_EQ(report["steps"][0]["verdict"], "pass");
    EXPECT_EQ(report["steps"][11]["verdict"], "none");
    const check::ReplayResult again = check::ReplayText(text, measure::Limits{});
    ASSERT_EQ(again.problem, "");
    EXPECT_EQ(again.status, 3);
    EXPECT_EQ(again.summary, check::Summary(run.m_check, run.m_session));
    EXPECT_EQ(again.junit, check::JunitXml(run.m_check, run.m_session, report::EndState::kComplete, {{}, "1 (A)"}));
}

TEST(Replay, ReproducesTheChecksJunitFileAndAnOlderReportWritesWhatItHas)
{
    std::string junit;
    const std::string text = PassedCheckReport(&junit);
    const check::ReplayResult again = check::ReplayText(text, measure::Limits{});
    ASSERT_EQ(again.problem, "");
    EXPECT_EQ(again.junit, junit);
    // Line 1 took its 195 samples, 8 ms apart; the hold 0.5 s to come and 3.2 s down.
    EXPECT_NE(junit.find("name=\"line 1\" classname=\"touchtest.check\" time=\"1.560\""), std::string::npos) << junit;
    EXPECT_NE(junit.find("name=\"hold\" classname=\"touchtest.check\" time=\"3.700\""), std::string::npos);
    EXPECT_NE(junit.find(" timestamp=\"2026-12-30T18:05:12\""), std::string::npos);

    // The same report as it was written before it said who made it and when.
    nlohmann::json older = nlohmann::json::parse(text);
    for (const char* key : {"id", "started", "ended", "host", "program"}) {
        older.erase(key);
    }
    older["check"].erase("ended_s");
    for (nlohmann::json& step : older["steps"]) {
        step.erase("started_s");
        step.erase("ended_s");
    }
    const check::ReplayResult old = check::ReplayText(older.dump(), measure::Limits{});
    ASSERT_EQ(old.problem, "");
    EXPECT_EQ(old.status, 0);
    EXPECT_EQ(old.junit.find(" time="), std::string::npos) << old.junit;
    EXPECT_EQ(old.junit.find("timestamp"), std::string::npos);
    EXPECT_EQ(old.junit.find("hostname"), std::string::npos);
    EXPECT_NE(old.junit.find("<testsuite name=\"touchtest check\" tests=\"21\" failures=\"0\""), std::string::npos)
        << old.junit;
}

TEST(Replay, AFreeSessionIsJudgedByItsLinesAndStrokes)
{
    measure::Session session(Panel());
    session.Down({0, 0}, true, "mouse", Sample{300, 300, 0});
    session.Up({0, 0}, Sample{300, 300, 50});
    const check::ReplayResult result = check::ReplayText(
        report::ReportJson(session, report::NumberedScreen{1, {{0, 0, 1000, 800}, "A"}}), measure::Limits{});
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.status, 3);  // lines without a trace
    EXPECT_TRUE(result.junit.empty());
}

TEST(Replay, WhatIsNoReportGetsOneLineNamingTheProblem)
{
    const std::string good = PassedCheckReport();
    nlohmann::json doc = nlohmann::json::parse(good);
    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json copy = doc;
        change(copy);
        return copy.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        const char* problem;  // a part of the line
    };
    const Case cases[] = {
        {"not JSON", "this is no report", "not JSON"},
        {"empty", "", "not JSON"},
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"another format", with([](auto& d) { d["format"] = "other/2"; }), "not a report of the format"},
        {"an array", "[1, 2, 3]", "not a report of the format"},
        {"no screen", with([](auto& d) { d.erase("screen"); }), "no screen size"},
        {"a screen of text", with([](auto& d) { d["screen"]["width"] = "wide"; }), "no screen size"},
        {"an enormous screen", with([](auto& d) { d["screen"]["width"] = 1e300; }), "no screen size"},
        {"samples out of order", with([](auto& d) { d["strokes"][2]["samples"][5][0] = 0; }), "out of order"},
        {"a sample of text", with([](auto& d) { d["strokes"][0]["samples"][1][1] = "x"; }), "is not [t_ms, x, y]"},
        {"a sample of two", with([](auto& d) {
             d["strokes"][0]["samples"][1] = {1, 2};
         }),
         "is not [t_ms, x, y]"},
        {"an enormous position", with([](auto& d) { d["strokes"][0]["samples"][1][1] = 1e200; }), "out of range"},
        {"a negative time", with([](auto& d) { d["strokes"][0]["samples"][0][0] = -5; }), "out of range"},
        {"no samples", with([](auto& d) { d["strokes"][3]["samples"] = nlohmann::json::array(); }), "no samples"},
        {"steps not the check's", with([](auto& d) { d["steps"].erase(4); }), "steps are not"},
        {"a step naming no stroke", with([](auto& d) { d["steps"][0]["stroke"] = {99999}; }), "not there"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "not a report"},
        {"a stroke that is an array", R"({"strokes":[[{"samples":0},[[1,2,3]]]]})", "a stroke that is not an object"},
        {"an array after a stroke", R"({"strokes":[{"samples":[[1,2,3]]},[[[1,2,3]]]]})", "not an object"},
        {"a stroke of text", R"({"strokes":["a"]})", "not an object"},
        {"a sample of arrays", R"({"strokes":[{"samples":[[[1,2,3]]]}]})", "is not [t_ms, x, y]"},
        {"a sample of an object", R"({"strokes":[{"samples":[{"t":1}]}]})", "is not [t_ms, x, y]"},
        {"samples of a number", R"({"strokes":[{"samples":[1,2,3]}]})", "is not [t_ms, x, y]"},
        {"a deep check", Nested(R"({"format":"touchtest-report/1","check":)", R"({"a":)", "1", "}", 100000),
         "nested deeper than 16 levels"},
        {"a million nested arrays", Nested(R"({"lines":)", "[", "", "]", 1000000), "nested deeper than 16 levels"},
        {"a long text", with([](auto& d) { d["touch"]["warning"] = std::string(2 << 20, 'w'); }),
         "more than 1048576 bytes in one value or between two"},
        {"brackets without end", Nested(R"({"lines":[)", "{},", "{}", "]", 1 << 20),
         "more than 1048576 bytes in one value or between two"},
        {"a long device", with([](auto& d) { d["strokes"][0]["device"] = std::string(5000, 'd'); }),
         "a name longer than 4096 bytes"},
        {"a thousand steps", with([](auto& d) { d["steps"] = std::vector<int>(2000, 1); }), "more than 1000 steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const check::ReplayResult result = check::ReplayText(c.text, measure::Limits{});
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        EXPECT_EQ(result.problem.find('\n'), std::string::npos);
    }
}

TEST(Replay, MembersReplayDoesNotJudgeByAreSkipped)
{
    const std::string good = PassedCheckReport();
    std::string text = good.substr(0, good.rfind('}')) + R"(,"more":[)";
    for (int i = 0; i < 300000; ++i) {
        text += R"({"a":[1,{"b":"c"}]},)";
    }
    text.back() = ']';
    text += "}";
    const check::ReplayResult plain = check::ReplayText(good, measure::Limits{});
    const check::ReplayResult more = check::ReplayText(text, measure::Limits{});
    EXPECT_EQ(more.problem, "");
    EXPECT_EQ(more.status, plain.status);
    EXPECT_EQ(more.summary, plain.summary);
}

// Past the session's cap the report keeps strokes without samples and says
// how many were dropped: such a report replays, those strokes judged as
// having none kept.
TEST(Replay, AReportPastTheSampleCapReplays)
{
    measure::Session session(Panel());
    session.Down({0, 0}, true, "mouse", Sample{0, 300, 0});
    for (std::size_t i = 1; i < measure::kKeptSampleCap; ++i) {
        session.Move({0, 0}, Sample{float(i % 900), 300, double(i)});
    }
    session.Up({0, 0}, Sample{0, 300, double(measure::kKeptSampleCap)});
    session.Down({0, 1}, true, "mouse", Sample{300, 300, 2e6});
    session.Up({0, 1}, Sample{300, 300, 2e6 + 50});
    ASSERT_GT(session.SamplesDropped(), 0U);
    const std::string text = report::ReportJson(session, report::NumberedScreen{1, {{0, 0, 1000, 800}, "A"}});
    ASSERT_NE(text.find(R"("samples":[])"), std::string::npos);
    const check::ReplayResult result = check::ReplayText(text, measure::Limits{});
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.status, 3);  // lines without a trace

    nlohmann::json doc = nlohmann::json::parse(text);
    doc["samples_dropped"] = 0;  // then an empty stroke is no report's
    EXPECT_EQ(check::ReplayText(doc.dump(), measure::Limits{}).problem, "stroke 1 has no samples");
}

TEST(Replay, ACheckWhoseLastStrokesLostTheirSamplesKeepsItsVerdict)
{
    nlohmann::json doc = nlohmann::json::parse(PassedCheckReport());
    doc["samples_dropped"] = 4;
    doc["strokes"].back()["samples"] = nlohmann::json::array();
    const check::ReplayResult result = check::ReplayText(doc.dump(), measure::Limits{});
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(result.status, 0) << result.summary;
}

// What a user sees: the exit status and one line on standard error, the file
// read from disk a chunk at a time.
TEST(Replay, AFileIsReadAndRefusedInOneLine)
{
    const std::string path = testing::TempDir() + "replay-test.json";
    struct Case {
        const char* what;
        std::string text;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"a report", PassedCheckReport(), 0, ""},
        {"a stroke that is an array", R"({"strokes":[[{"samples":0},[[1,2,3]]]]})", 2,
         "cannot replay '%s': a stroke that is not an object\n"},
        {"cut short", PassedCheckReport().substr(0, 1000), 2, "cannot replay '%s': not JSON, or cut short\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << c.text;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(check::Replay(path, measure::Limits{}, std::nullopt), c.status);
        testing::internal::GetCapturedStdout();
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(line, *c.line ? "touchtest: " + Format(c.line, path) : "");
    }
    std::remove(path.c_str());
}

// With the JUnit file on standard output, the XML alone goes there and the
// summary to standard error; a free session's report has no steps to write
// one from, which is said in one line.
TEST(Replay, TheJunitFileOnStandardOutputIsAloneThereAndAFreeSessionHasNone)
{
    const std::string path = testing::TempDir() + "replay-junit-test.json";
    std::string junit;
    std::ofstream(path, std::ios::binary) << PassedCheckReport(&junit);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(check::Replay(path, measure::Limits{}, std::string("-")), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.rfind("<?xml", 0), 0u) << out;
    EXPECT_NE(err.find("check pass"), std::string::npos) << err;

    measure::Session session(Panel());
    session.Down({0, 1}, true, "mouse", {100, 100, 0});
    session.Up({0, 1}, {100, 100, 50});
    std::ofstream(path, std::ios::binary)
        << report::ReportJson(session, report::NumberedScreen{1, {{0, 0, 1000, 800}, "A"}});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(check::Replay(path, measure::Limits{}, std::string("-")), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "touchtest: cannot write a JUnit file from '" + path +
                                                          "': it is a free session's report, with no check's steps\n");
    std::remove(path.c_str());
}

TEST(Replay, AMillionStrokesStopAtTheCap)
{
    std::string text = R"({"format":"touchtest-report/1","strokes":[)";
    const std::string stroke = R"({"samples":[[0,1,1]]},)";
    text.reserve(text.size() + stroke.size() * 1000000);
    for (int i = 0; i < 1000000; ++i) {
        text += stroke;
    }
    text.back() = ']';
    text += "}";
    const check::ReplayResult result = check::ReplayText(text, measure::Limits{});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.problem, "more than " + std::to_string(report::kMaxStrokes) + " strokes");
}

// Every failed step's report says why, and replay gives the same summary and
// JUnit file: a step failed by strays, one failed by its figures (with which
// way it erred), one ended by strays after a failed try, and the contacts
// step that saw no finger. A report without the reasons (older) replays its
// verdict as before.
TEST(Replay, EveryFailedStepsReasonComesBackFromItsReport)
{
    RecordedCheck run(5);
    run.Trace(0);
    for (int t = 0; t < 3; ++t) {
        run.Trace(1, 16);  // 4 mm right of line 2, three times
    }
    run.Trace(2, -8);  // 2 mm left of line 3: a try, then three strays
    for (int t = 0; t < 3; ++t) {
        run.Trace(4);
    }
    for (int t = 0; t < 3; ++t) {
        run.Press(100);  // a tap on line 4's step
    }
    for (int line = 4; line < pattern::kReferenceLineCount; ++line) {
        run.Trace(line);
    }
    run.PassTapsAndHold();
    run.m_check.Tick(run.m_t + check::kContactsIdleMs);
    ASSERT_EQ(run.m_check.GetState(), check::State::Failed);
    const std::string summary = check::Summary(run.m_check, run.m_session);
    for (const char* line :
         {"  line 2: accuracy 4 mm, limit 1 mm, 4.0 mm right of the line\n",
          "  line 3: accuracy 2 mm, limit 1 mm, 2.0 mm left of the line\n", "  line 3: no trace along the line\n",
          "  line 4: no trace along the line\n", "  contacts: no contact for 30 s\n"}) {
        EXPECT_NE(summary.find(line), std::string::npos) << line << summary;
    }
    EXPECT_EQ(summary.find(": \n"), std::string::npos) << summary;

    const std::string text = run.Report();
    const nlohmann::json steps = nlohmann::json::parse(text)["steps"];
    EXPECT_EQ(steps[3]["reason"], "no trace along the line");
    EXPECT_EQ(steps[3]["tries"], 0);
    EXPECT_EQ(steps[1]["reason"], "accuracy 4 mm, limit 1 mm, 4.0 mm right of the line; band 0, limit at least 1");
    EXPECT_EQ(steps[20]["reason"], "no contact for 30 s");
    for (const auto& step : steps) {
        EXPECT_EQ(step.contains("reason"), step["verdict"] == "fail") << step.dump();
    }
    const check::ReplayResult again = check::ReplayText(text, measure::Limits{});
    ASSERT_EQ(again.problem, "");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.summary, summary);
    EXPECT_EQ(again.junit, check::JunitXml(run.m_check, run.m_session, report::EndState::kComplete, {{}, "1 (A)"}));

    nlohmann::json older = nlohmann::json::parse(text);
    for (auto& step : older["steps"]) {
        step.erase("reason");
    }
    const check::ReplayResult before = check::ReplayText(older.dump(), measure::Limits{});
    EXPECT_EQ(before.status, 1);
    EXPECT_NE(before.summary.find("line 2: accuracy 4 mm"), std::string::npos) << before.summary;

    // Line 2's tries past the sample cap: nothing to judge again, and still a reason.
    nlohmann::json dropped = nlohmann::json::parse(text);
    dropped["samples_dropped"] = 1000;
    for (const auto& index : dropped["steps"][1]["stroke"]) {
        dropped["strokes"][index.get<std::size_t>()]["samples"] = nlohmann::json::array();
    }
    const check::ReplayResult capped = check::ReplayText(dropped.dump(), measure::Limits{});
    EXPECT_EQ(capped.status, 1);
    EXPECT_NE(capped.summary.find("  line 2: outside the limits\n"), std::string::npos) << capped.summary;
    EXPECT_EQ(capped.summary.find(": \n"), std::string::npos) << capped.summary;
}
