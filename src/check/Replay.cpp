#include "check/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "check/HealthVerdict.h"
#include "check/Verdict.h"
#include "check/WipeReport.h"
#include "report/Report.h"
#include "report/ReportFile.h"
#include "report/ReportReader.h"
#include "report/VerdictWords.h"

namespace check {

namespace {

using json = nlohmann::json;

// Positions past this many pixels, times past this many ms (about 300 years)
// and screens past this many pixels across are no report's.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxMs = 1e13;
constexpr int kMaxScreenPixels = 1 << 16;
constexpr double kMaxResolutionMs = 1000;  // a clock in steps of a second at the coarsest

bool InRange(const json& value, double low, double high, double& out)
{
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out) && out >= low && out <= high;
}

std::string ReadScreen(const json& doc, measure::Screen& screen)
{
    const json* s = doc.contains("screen") ? &doc["screen"] : nullptr;
    double width = 0, height = 0, tolerance = 0;
    if (!s || !s->is_object() || !s->contains("width") || !s->contains("height") ||
        !InRange((*s)["width"], 1, kMaxScreenPixels, width) || !InRange((*s)["height"], 1, kMaxScreenPixels, height)) {
        return "no screen size in pixels";
    }
    if (!doc.contains("tolerance_percent") || !InRange(doc["tolerance_percent"], 0, 50, tolerance)) {
        return "no tolerance_percent";
    }
    // A report from before the field was written: every source then stamped whole milliseconds.
    screen.timestampResolutionMs = 1.0;
    if (doc.contains("timestamp_resolution_ms") &&
        (!InRange(doc["timestamp_resolution_ms"], 0, kMaxResolutionMs, screen.timestampResolutionMs) ||
         !(screen.timestampResolutionMs > 0))) {
        return "timestamp_resolution_ms out of range";
    }
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    screen.tolerancePerMille = static_cast<int>(std::lround(tolerance * report::kPerMillePerPercent));
    double mmW = 0, mmH = 0;
    const bool known = s->contains("width_mm") && s->contains("height_mm") &&
                       InRange((*s)["width_mm"], 0, measure::kMaxMillimetres, mmW) &&
                       InRange((*s)["height_mm"], 0, measure::kMaxMillimetres, mmH);
    screen.size = known ? measure::PhysicalSize::FromMillimetres({mmW, mmH}, screen.width, screen.height)
                        : measure::PhysicalSize{};
    return {};
}

bool InRange(const measure::Sample& s)
{
    return s.tMs >= 0 && s.tMs <= kMaxMs && std::abs(s.x) <= kMaxPixels && std::abs(s.y) <= kMaxPixels;
}

// Where each of the report's strokes went in the session: none for a stroke
// whose samples the session that wrote it dropped past its cap, which is
// judged as having none kept, neither counted nor measured again.
using SessionIndex = std::vector<std::optional<std::size_t>>;

std::string CheckSamples(const std::vector<measure::Sample>& samples, const std::string& which)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!InRange(samples[i])) {
            return which + ", sample " + std::to_string(i) + ": out of range";
        }
        if (i > 0 && samples[i].tMs < samples[i - 1].tMs) {
            return which + ": samples out of order at sample " + std::to_string(i);
        }
    }
    return {};
}

void FeedStroke(const json& stroke, const std::vector<measure::Sample>& samples, std::size_t index,
                measure::Session& session)
{
    const bool primary =
        !stroke.contains("primary") || !stroke["primary"].is_boolean() || stroke["primary"].get<bool>();
    const std::string device = stroke.contains("device") && stroke["device"].is_string() ? stroke["device"] : "";
    const measure::ContactKey key{0, static_cast<std::int64_t>(index)};
    session.Down(key, primary, device, samples.front());
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        session.Move(key, samples[i]);
    }
    if (samples.size() > 1) {
        session.Up(key, samples.back());
    } else {
        session.CutShort(key, samples.front().tMs);
    }
}

std::string FeedStrokes(const report::ReportText& report, measure::Session& session, SessionIndex& where)
{
    const json& doc = report.doc;
    if (!doc.contains("strokes") || !doc["strokes"].is_array()) {
        return "no strokes";
    }
    const json& strokes = doc["strokes"];
    if (strokes.size() != report.samples.size()) {
        return "a stroke that is not an object";
    }
    double dropped = 0;
    const bool someDropped = doc.contains("samples_dropped") && InRange(doc["samples_dropped"], 1, 1e18, dropped);
    where.assign(strokes.size(), std::nullopt);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const std::string which = "stroke " + std::to_string(i);
        const std::vector<measure::Sample>& samples = report.samples[i];
        if (samples.empty() && !someDropped) {
            return which + " has no samples";
        }
        if (std::string problem = CheckSamples(samples, which); !problem.empty()) {
            return problem;
        }
        if (!samples.empty()) {
            where[i] = session.Strokes().size();
            FeedStroke(strokes[i], samples, i, session);
        }
    }
    return {};
}

// A time of the report in seconds as ms on the check's clock; nothing when it
// is not there (an older report) or out of range.
std::optional<double> ReadMs(const json& object, const char* key)
{
    double seconds = 0;
    if (!object.contains(key) || !InRange(object[key], 0, kMaxMs / 1000, seconds)) {
        return std::nullopt;
    }
    return seconds * 1000;
}

std::string TextOf(const json& object, const char* key)
{
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

// Where and when the check ran, as its report says: what an older report
// leaves out stays empty.
JunitAbout ReadAbout(const json& doc)
{
    JunitAbout about;
    if (doc.contains("id") && doc["id"].is_string()) {
        about.origin.id = doc["id"].get<std::string>();
    }
    about.origin.started = TextOf(doc, "started");
    about.origin.ended = TextOf(doc, "ended");
    about.origin.host = TextOf(doc, "host");
    if (doc.contains("check")) {
        if (const std::string input = TextOf(doc["check"], "input"); !input.empty()) {
            about.input = input;
        }
    }
    const json& screen = doc["screen"];
    double index = 1;
    if (screen.contains("index") && InRange(screen["index"], 1, kMaxScreenPixels, index)) {
        about.screen = ScreenProperty(static_cast<int>(index), TextOf(screen, "name"));
    }
    return about;
}

// Why a failed step failed, as its report's reason says where no figure
// judged again tells: what follows its last "; ", when that names a reason. A step whose
// measured tries lost their samples failed outside the limits; else `judged`
// (a report written before every failed step had a reason).
Reason ReadReason(const json& step, Reason judged)
{
    const std::string text = TextOf(step, "reason");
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

// The hands-off step's ghosts and stuck contacts, as its report lists them.
std::string ReadGhosts(const json& step, StepOutcome& outcome)
{
    double dropped = 0, stuck = 0;
    if (step.contains("ghosts_dropped") && InRange(step["ghosts_dropped"], 0, 1e9, dropped)) {
        outcome.ghostsDropped = static_cast<int>(dropped);
    }
    if (step.contains("stuck") && InRange(step["stuck"], 0, 1e9, stuck)) {
        outcome.stuck = static_cast<int>(stuck);
    }
    const json& ghosts = step.contains("ghosts") && step["ghosts"].is_array() ? step["ghosts"] : json::array();
    for (const json& ghost : ghosts) {
        Ghost g;
        double at = 0, contact = 0;
        if (!ghost.is_object() || !ghost.contains("x_px") || !ghost.contains("y_px") ||
            !InRange(ghost["x_px"], -kMaxPixels, kMaxPixels, g.x) ||
            !InRange(ghost["y_px"], -kMaxPixels, kMaxPixels, g.y)) {
            return "a ghost without its place";
        }
        if (ghost.contains("time_s") && InRange(ghost["time_s"], 0, kMaxMs / 1000, at)) {
            g.tMs = at * 1000;
        }
        if (ghost.contains("contact") && InRange(ghost["contact"], -9e15, 9e15, contact)) {
            g.contact = static_cast<std::int64_t>(contact);
        }
        if (outcome.ghosts.size() < kGhostsKept) {
            outcome.ghosts.push_back(g);
        } else {
            ++outcome.ghostsDropped;
        }
    }
    const bool ghosted = !outcome.ghosts.empty() || outcome.ghostsDropped > 0;
    outcome.reason = ghosted || outcome.stuck == 0 ? Reason::Ghost : Reason::StuckContact;
    if (outcome.verdict != StepVerdict::Fail) {
        outcome.reason = Reason::None;
    }
    return {};
}

// The separation step's least distance and merges, as its report lists them;
// a failed step's reason from its merges beside the check's limit.
std::string ReadMerges(const json& step, double limitMm, StepOutcome& outcome)
{
    double least = 0;
    if (step.contains("separation_mm") && InRange(step["separation_mm"], 0, 1e9, least)) {
        outcome.separationMm = least;
    }
    const json& merges = step.contains("merges") && step["merges"].is_array() ? step["merges"] : json::array();
    for (const json& merge : merges) {
        Merge m;
        double at = 0;
        if (!merge.is_object() || !merge.contains("x_px") || !merge.contains("y_px") ||
            !merge.contains("distance_mm") || !InRange(merge["x_px"], -kMaxPixels, kMaxPixels, m.x) ||
            !InRange(merge["y_px"], -kMaxPixels, kMaxPixels, m.y) ||
            !InRange(merge["distance_mm"], 0, 1e9, m.distanceMm)) {
            return "a merge without its place or distance";
        }
        if (merge.contains("time_s") && InRange(merge["time_s"], 0, kMaxMs / 1000, at)) {
            m.tMs = at * 1000;
        }
        outcome.merges.push_back(m);
    }
    // A merge past the limit fails the step, under the limit it was judged by or a stricter one given now.
    const bool past = std::any_of(outcome.merges.begin(), outcome.merges.end(),
                                  [&](const Merge& merge) { return merge.distanceMm > limitMm; });
    if (past) {
        outcome.verdict = StepVerdict::Fail;
    }
    if (outcome.verdict != StepVerdict::Fail) {
        outcome.reason = Reason::None;
    } else {
        outcome.reason = past ? Reason::MergedApart : outcome.merges.empty() ? Reason::NoContact : Reason::Merged;
    }
    return {};
}

// Whether a recorded check ended with the separation step, and its limit: a
// --limit given now, else the one it was judged by.
std::string ReadSeparation(const json& about, const json& steps, const measure::Limits& limits, CheckConfig& config)
{
    config.separation = steps.is_array() && !steps.empty() && steps.back().is_object() &&
                        steps.back().contains("name") && steps.back()["name"] == "separation";
    if (about.contains("separation_limit_mm") &&
        !InRange(about["separation_limit_mm"], 1e-9, 1e9, config.separationMm)) {
        return "separation_limit_mm out of range";
    }
    config.separationMm = limits.separationMm.value_or(config.separationMm);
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

std::string JudgeCheck(const json& doc, const measure::Session& session, const SessionIndex& where,
                       ReplayResult& result)
{
    const json& steps = doc["steps"];
    static const json kNone = json::object();
    const json& about = doc.contains("check") && doc["check"].is_object() ? doc["check"] : kNone;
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
    CheckConfig config{static_cast<int>(contacts), 0};
    config.handsOffMs = handsOff ? std::max(handsOffS, 1.0) * 1000 : 0;
    if (std::string problem = ReadSeparation(about, steps, session.GetLimits(), config); !problem.empty()) {
        return problem;
    }
    config.wipe = steps.is_array() && std::any_of(steps.begin(), steps.end(), [](const json& step) {
                      return step.is_object() && step.contains("name") && step["name"] == "wipe";
                  });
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
