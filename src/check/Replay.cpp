#include "check/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "check/HandsOffReport.h"
#include "check/HealthVerdict.h"
#include "check/ReplayFields.h"
#include "check/ReplaySession.h"
#include "check/SeparationReport.h"
#include "check/Verdict.h"
#include "check/WipeReport.h"
#include "report/Report.h"
#include "report/ReportFile.h"
#include "report/ReportReader.h"
#include "report/VerdictWords.h"

namespace check {

namespace {

using json = nlohmann::json;

// Where and when the check ran, as its report says: what an older report
// leaves out stays empty.
JunitAbout ReadAbout(const json& doc)
{
    JunitAbout about;
    if (doc.contains("id") && doc["id"].is_string()) {
        about.origin.id = doc["id"].get<std::string>();
    }
    about.origin.started = TextField(doc, "started");
    about.origin.ended = TextField(doc, "ended");
    about.origin.host = TextField(doc, "host");
    if (doc.contains("check")) {
        if (const std::string input = TextField(doc["check"], "input"); !input.empty()) {
            about.input = input;
        }
    }
    const json& screen = doc["screen"];
    double index = 1;
    if (screen.contains("index") && InRange(screen["index"], 1, kMaxScreenPixels, index)) {
        about.screen = ScreenProperty(static_cast<int>(index), TextField(screen, "name"));
    }
    return about;
}

// Why a failed step failed, as its report's reason says where no figure
// judged again tells: what follows its last "; ", when that names a reason. A step whose
// measured tries lost their samples failed outside the limits; else `judged`
// (a report written before every failed step had a reason).
Reason ReadReason(const json& step, Reason judged)
{
    const std::string text = TextField(step, "reason");
    const std::size_t last = text.rfind("; ");
    const std::optional<Reason> named = ReasonNamed(last == std::string::npos ? text : text.substr(last + 2));
    if (!named) {
        return judged == Reason::None && !step["stroke"].empty() ? Reason::FailedLimits : judged;
    }
    return judged == Reason::FailedLimits && !StraysFailed(*named) ? judged : *named;
}

// The measured tries a step's report names, judged again: the best of them
// becomes the step's, `bestPass` whether it passed.
std::string ReadTries(const json& indices, const measure::Session& session, const SessionIndex& where,
                      StepOutcome& outcome, bool& bestPass)
{
    std::optional<double> bestFigure;
    for (const json& index : indices) {
        double at = 0;
        if (!InRange(index, 0, static_cast<double>(where.size()) - 1, at) || at != std::floor(at)) {
            return "a step names a stroke that is not there";
        }
        if (!where[static_cast<std::size_t>(at)]) {
            continue;  // no samples kept: the step keeps its word for it
        }
        const std::size_t i = *where[static_cast<std::size_t>(at)];
        const measure::StrokeFigures& f = session.Strokes()[i].figures;
        const bool pass = f.verdict == measure::Verdict::Pass;
        if (!outcome.best || Check::Beats(pass, DecidingFigure(f), bestPass, bestFigure)) {
            outcome.best = i;
            bestPass = pass;
            bestFigure = DecidingFigure(f);
        }
        outcome.strokes.push_back(i);
    }
    return {};
}

// A step's outcome from the report, its counted strokes judged again.
std::string ReadStep(const json& step, const measure::Session& session, const SessionIndex& where,
                     const CheckConfig& config, StepOutcome& outcome)
{
    double tries = 0, most = 0;
    if (!step.contains("verdict") || !step["verdict"].is_string() || !step.contains("stroke") ||
        !step["stroke"].is_array() || !step.contains("tries") || !InRange(step["tries"], 0, 1e9, tries)) {
        return "a step without verdict, tries or stroke";
    }
    outcome.verdict = StepVerdictNamed(step["verdict"].get<std::string>());
    outcome.tries = static_cast<int>(tries);
    if (step.contains("contacts_most") && InRange(step["contacts_most"], 0, 1e9, most)) {
        outcome.contactsMost = static_cast<int>(most);
    }
    outcome.startedMs = ReadMs(step, "started_s");
    outcome.endedMs = ReadMs(step, "ended_s");
    if (step["name"] == "hands-off") {
        return ReadGhosts(step, outcome);
    }
    if (config.separation && step["name"] == "separation") {
        return ReadMerges(step, config.separationMm, outcome);
    }
    if (step["name"] == "wipe") {
        return ReadWipe(step, outcome);
    }
    bool bestPass = false;
    if (std::string problem = ReadTries(step["stroke"], session, where, outcome, bestPass); !problem.empty()) {
        return problem;
    }
    const bool decided = outcome.verdict == StepVerdict::Pass || outcome.verdict == StepVerdict::Fail;
    if (decided && outcome.best) {
        outcome.verdict = bestPass ? StepVerdict::Pass : StepVerdict::Fail;
        outcome.reason = bestPass ? Reason::None : Reason::FailedLimits;
    }
    if (outcome.verdict == StepVerdict::Fail) {
        outcome.reason = ReadReason(step, outcome.reason);
    }
    return {};
}

// What ended a recorded check's window, as far as its state tells: the
// display lost or a signal; anything else ended it by the check's own course.
report::EndState WindowEndNamed(const json& about)
{
    const bool named = about.contains("state") && about["state"].is_string();
    const std::string state = named ? about["state"].get<std::string>() : std::string();
    return state == "display lost"  ? report::EndState::kDisplayLost
           : state == "interrupted" ? report::EndState::kInterrupted
                                    : report::EndState::kComplete;
}

// The check a recorded one ran as: its contacts, and which optional steps it had.
std::string ReadConfig(const json& about, const json& steps, const measure::Limits& limits, CheckConfig& config)
{
    double contacts = kDefaultContacts;
    if (about.contains("contacts_wanted") && !InRange(about["contacts_wanted"], 0, 1000, contacts)) {
        return "contacts_wanted out of range";
    }
    // A check with the hands-off step begins with it; its length is only for the record.
    double handsOffS = 0;
    if (about.contains("hands_off_s") && !InRange(about["hands_off_s"], 0, kMaxHandsOffSeconds, handsOffS)) {
        return "hands_off_s out of range";
    }
    const bool handsOff = steps.is_array() && !steps.empty() && steps[0].is_object() && steps[0].contains("name") &&
                          steps[0]["name"] == "hands-off";
    config = CheckConfig{static_cast<int>(contacts), 0};
    config.handsOffMs = handsOff ? std::max(handsOffS, 1.0) * 1000 : 0;
    if (std::string problem = ReadSeparation(about, steps, limits, config); !problem.empty()) {
        return problem;
    }
    config.wipe = steps.is_array() && std::any_of(steps.begin(), steps.end(), [](const json& step) {
                      return step.is_object() && step.contains("name") && step["name"] == "wipe";
                  });
    return {};
}

std::string JudgeCheck(const json& doc, const measure::Session& session, const SessionIndex& where,
                       ReplayResult& result)
{
    const json& steps = doc["steps"];
    static const json kNone = json::object();
    const json& about = doc.contains("check") && doc["check"].is_object() ? doc["check"] : kNone;
    CheckConfig config;
    if (std::string problem = ReadConfig(about, steps, session.GetLimits(), config); !problem.empty()) {
        return problem;
    }
    Check check(session.GetScreen(), session.GetLimits(), config);
    if (!steps.is_array() || steps.size() != check.Steps().size()) {
        return "steps are not the check's " + std::to_string(check.Steps().size());
    }
    std::vector<StepOutcome> outcomes(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].is_object() || !steps[i].contains("name") || steps[i]["name"] != check.Steps()[i].name) {
            return "step " + std::to_string(i + 1) + " is not '" + check.Steps()[i].name + "'";
        }
        if (std::string problem = ReadStep(steps[i], session, where, config, outcomes[i]); !problem.empty()) {
            return check.Steps()[i].name + ": " + problem;
        }
    }
    const bool timedOut = about.contains("state") && about["state"] == "timed out";
    check.Restore(std::move(outcomes), timedOut ? State::TimedOut : State::Aborted, ReadMs(about, "ended_s"));
    result.status = CheckExitStatus(check.GetState(), true);
    const report::EndState windowEnd = WindowEndNamed(about);
    result.summary = Summary(check, session, windowEnd);
    result.junit = JunitXml(check, session, windowEnd, ReadAbout(doc));
    return {};
}

// A free session: its lines' latest traces and every tap and hold.
void JudgeFree(const measure::Session& session, const SessionIndex& where, ReplayResult& result)
{
    const measure::SessionVerdict verdict = session.Overall();
    result.status = verdict == measure::SessionVerdict::Pass   ? kExitPass
                    : verdict == measure::SessionVerdict::Fail ? kExitFail
                                                               : kExitIncomplete;
    result.summary = std::string("touchtest: session ") + report::VerdictName(verdict) + "\n";
    const auto strokes = session.Strokes();
    for (std::size_t i = 0; i < where.size(); ++i) {
        if (!where[i] || !session.Counts(*where[i]) || strokes[*where[i]].figures.verdict != measure::Verdict::Fail) {
            continue;
        }
        const measure::StrokeFigures& f = strokes[*where[i]].figures;
        result.summary += "  stroke ";
        result.summary += std::to_string(i);
        result.summary += ": failed";
        for (const measure::Limit limit : f.failed.List()) {
            result.summary += ' ';
            result.summary += measure::LimitName(limit);
        }
        result.summary += "\n";
    }
}

// Judges what the reader made of a report.
ReplayResult Judge(const report::ReportText& report, const measure::Limits& limits)
{
    ReplayResult result;
    if (!report.problem.empty()) {
        result.problem = report.problem;
        return result;
    }
    const json& doc = report.doc;
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != report::kFormat) {
        result.problem = "not a report of the format " + std::string(report::kFormat);
        return result;
    }
    measure::Screen screen;
    if (result.problem = ReadScreen(doc, screen); !result.problem.empty()) {
        return result;
    }
    measure::Session session(screen, limits);
    SessionIndex where;
    if (result.problem = FeedStrokes(report, session, where); !result.problem.empty()) {
        return result;
    }
    if (doc.contains("steps")) {
        result.problem = JudgeCheck(doc, session, where, result);
    } else {
        JudgeFree(session, where, result);
    }
    if (result.problem.empty()) {
        JudgeHealth(doc, limits, result);
    }
    if (!result.problem.empty()) {
        result.status = kExitUsage;
    }
    return result;
}

}  // namespace

ReplayResult ReplayText(std::string_view text, const measure::Limits& limits)
{
    return Judge(report::ReadReportText(text), limits);
}

int Replay(const std::string& path, const measure::Limits& limits, const std::optional<std::string>& junitPath)
{
    // Read a chunk at a time and without waiting: a FIFO that nothing writes
    // to is no report, and the file's size is not what the reading holds.
    report::ReportText report;
    const report::ReportOpened opened =
        report::ReadReportFile(path, kReplayMaxBytes, [&report](std::istream& in) { report = report::ReadReport(in); });
    if (opened == report::ReportOpened::kUnfit) {
        std::fprintf(stderr, "touchtest: cannot replay '%s': not a regular file of at most 512 MiB\n", path.c_str());
        return kExitUsage;
    }
    if (opened == report::ReportOpened::kUnreadable) {
        std::fprintf(stderr, "touchtest: cannot replay '%s': cannot read it\n", path.c_str());
        return kExitUsage;
    }
    const ReplayResult result = Judge(report, limits);
    if (!result.problem.empty()) {
        std::fprintf(stderr, "touchtest: cannot replay '%s': %s\n", path.c_str(), result.problem.c_str());
        return kExitUsage;
    }
    if (junitPath && result.junit.empty()) {
        std::fprintf(
            stderr,
            "touchtest: cannot write a JUnit file from '%s': it is a free session's report, with no check's steps\n",
            path.c_str());
        return kExitUsage;
    }
    // With the JUnit file on standard output, nothing but the XML goes there.
    std::fputs(result.summary.c_str(), junitPath && *junitPath == "-" ? stderr : stdout);
    if (junitPath && !WriteJunit(*junitPath, result.junit, *junitPath)) {
        return kExitCouldNotRun;
    }
    return result.status;
}

}  // namespace check
