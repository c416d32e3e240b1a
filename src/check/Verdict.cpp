/*
 * Turns a check's outcomes into its exit status, the members added to the JSON report, the JUnit
 * XML and the printed summary. CheckAdditions, JunitXml and Summary each collect the failed
 * figures and pass the check's state and the window's end through CheckEndState, so all three
 * agree on how the check ended. The helpers in the unnamed namespace shape single steps, lists and
 * test cases for them. The check and the session are only read here.
 */
#include "check/Verdict.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "check/Wipe.h"
#include "check/WipeReport.h"
#include "report/JUnit.h"
#include "report/ReportFile.h"
#include "report/VerdictWords.h"

namespace check {

namespace {

using json = nlohmann::ordered_json;

// Why a failed step failed, as the report gives it: its failed figures, or the
// reason; the contacts step says how far it came.
std::string FailReason(const Step& step, const StepOutcome& outcome, const Check& check,
                       const std::vector<FailedFigure>& failures, std::size_t index)
{
    // Hands-off, separation and wipe steps word their own failures, so the figures below are not
    // consulted for them.
    if (step.kind == StepKind::HandsOff) {
        return HandsOffText(outcome);
    }
    if (step.kind == StepKind::Separation) {
        return SeparationText(outcome, check.SeparationLimitMm());
    }
    if (step.kind == StepKind::Wipe) {
        return WipeText(outcome);
    }
    // A contacts step that failed for another reason goes on to the figures and the reason text.
    if (step.kind == StepKind::Contacts && outcome.reason == Reason::TooFewContacts) {
        return "at most " + std::to_string(outcome.contactsMost) + " of " + std::to_string(check.ContactsWanted()) +
               " down together";
    }
    // `failures` covers the whole check; only the figures carrying this step's index are joined,
    // with "; " between them.
    std::string text;
    for (const FailedFigure& figure : failures) {
        if (figure.step == index) {
            text += (text.empty() ? "" : "; ") + FigureText(figure);
        }
    }
    return text.empty() ? ReasonText(outcome.reason) : text;
}

// Ms on the check's clock as the report's seconds, to the millisecond.
json Seconds(const std::optional<double>& ms)
{
    // Rounded while still in milliseconds: 1234.6 ms becomes 1235 and is written as 1.235. A time
    // that is not known is written as null.
    return ms ? json(std::round(*ms) / 1000.0) : json(nullptr);
}

// The hands-off step's ghosts: when and where each landed, and which contact it was.
json GhostsJson(const StepOutcome& outcome, const measure::PhysicalSize& size)
{
    json ghosts = json::array();
    // The millimetres come from the unrounded position, not from the whole pixels written beside
    // them, so they can differ slightly from a conversion of those pixels.
    for (const Ghost& ghost : outcome.ghosts) {
        ghosts.push_back(json{{"time_s", Seconds(ghost.tMs)},
                              {"x_px", std::lround(ghost.x)},
                              {"y_px", std::lround(ghost.y)},
                              {"x_mm", std::round(ghost.x * size.MmPerPixelX() * 100) / 100},
                              {"y_mm", std::round(ghost.y * size.MmPerPixelY() * 100) / 100},
                              {"contact", ghost.contact}});
    }
    return ghosts;
}

// Millimetres to two decimals: 12.346 becomes 1234.6, then 1235, then 12.35.
double Hundredths(double mm)
{
    return std::round(mm * 100) / 100;
}

// The separation step's merges: when and where the lifted contact was, and how far apart the two were.
json MergesJson(const StepOutcome& outcome)
{
    json merges = json::array();
    // ReadMerges reads these keys back and refuses a merge without `x_px`, `y_px` or
    // `distance_mm`, so a renamed key has to change in both places.
    for (const Merge& merge : outcome.merges) {
        merges.push_back(json{{"time_s", Seconds(merge.tMs)},
                              {"x_px", std::lround(merge.x)},
                              {"y_px", std::lround(merge.y)},
                              {"distance_mm", Hundredths(merge.distanceMm)}});
    }
    return merges;
}

// The members shared by all steps come first, then those of the step's kind; the ordered JSON type
// keeps them in the order they are added here.
json StepJson(const Step& step, const StepOutcome& outcome, const std::string& reason, const measure::Screen& screen)
{
    json strokes = json::array();
    for (const std::size_t index : outcome.strokes) {
        strokes.push_back(index);
    }
    // `stroke` is a list of session indices, while `counted` is the one stroke that decided the
    // step, or null when there is none or it is marked kLeftOut.
    json out{{"name", step.name},
             {"verdict", StepVerdictName(outcome.verdict)},
             {"tries", outcome.tries},
             {"stroke", strokes},
             {"counted", outcome.best && *outcome.best != kLeftOut ? json(*outcome.best) : json(nullptr)}};
    if (step.kind == StepKind::Contacts) {
        out["contacts_most"] = outcome.contactsMost;
    }
    if (step.kind == StepKind::HandsOff) {
        out["ghosts"] = GhostsJson(outcome, screen.size);
        out["ghosts_dropped"] = outcome.ghostsDropped;
        out["stuck"] = outcome.stuck;
    }
    // The distance stays unset, and is written as null, until two contacts have been down
    // together.
    if (step.kind == StepKind::Separation) {
        out["separation_mm"] = outcome.separationMm ? json(Hundredths(*outcome.separationMm)) : json(nullptr);
        out["merges"] = MergesJson(outcome);
    }
    // Only a judged wipe knows its untouched cells: one aborted midway lists none.
    if (step.kind == StepKind::Wipe && (outcome.verdict == StepVerdict::Pass || outcome.verdict == StepVerdict::Fail)) {
        AddWipeJson(outcome, out);
    }
    // The caller builds a reason for every step, whatever its verdict, so it is written only for a
    // failed one.
    if (outcome.verdict == StepVerdict::Fail) {
        out["reason"] = reason;
    }
    out["started_s"] = Seconds(outcome.startedMs);
    out["ended_s"] = Seconds(outcome.endedMs);
    return out;
}

// A step's time: from when it became due to its verdict, or to the check's end
// for the step the check ended in; 0 for a step not reached or left out, and
// none for a check whose times are not known (an older report).
std::optional<double> CaseSeconds(const Check& check, const StepOutcome& outcome)
{
    // An unknown time must stay apart from a zero one, so this test comes before the test for a
    // step that never started.
    if (!check.EndedMs()) {
        return std::nullopt;
    }
    if (!outcome.startedMs) {
        return 0.0;
    }
    // A step that ran from 2000 to 3500 ms gives 1.5 s. The step the check ended in has no end of
    // its own and borrows the check's.
    return (outcome.endedMs.value_or(*check.EndedMs()) - *outcome.startedMs) / 1000.0;
}

// %g keeps six significant digits and drops trailing zeros, so 15.0 reads "15" and 0.25 reads
// "0.25"; the buffer has ample room for the longest such text.
std::string SizeText(double mm)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", mm);
    return text;
}

std::vector<report::JunitProperty> Properties(const measure::Session& session, const JunitAbout& about)
{
    const measure::PhysicalSize& size = session.GetScreen().size;
    const std::optional<measure::Millimetres> mm = size.Size();
    std::vector<report::JunitProperty> out{
        {"id", about.origin.id.value_or("")},
        {"screen", about.screen},
        {"panel_size_mm", mm ? SizeText(mm->width) + "x" + SizeText(mm->height) : "unknown"},
        {"panel_size_known", size.Known() ? "true" : "false"},
        {"input", about.input},
    };
    // The property is left out altogether when the start time yields no zone.
    if (const std::string zone = report::ZoneOf(about.origin.started); !zone.empty()) {
        out.push_back({"timezone", zone});
    }
    // Walks the enum by number, which needs the Limit values to run from 0 to kLimitCount - 1
    // without holes.
    for (int i = 0; i < measure::kLimitCount; ++i) {
        const auto limit = static_cast<measure::Limit>(i);
        out.push_back({"limit." + std::string(measure::LimitName(limit)), SizeText(session.GetLimits()[limit])});
    }
    return out;
}

// Why a step was not reached, from how the check ended.
const char* NotReached(report::EndState end)
{
    // Aborted and complete share the text after the switch. There is no default, so a compiler can
    // warn when a new end state is not handled.
    switch (end) {
    case report::EndState::kDisplayLost: return "not reached: the display was lost";
    case report::EndState::kTimedOut: return "not reached: the check timed out";
    case report::EndState::kInterrupted: return "not reached: the check was interrupted";
    case report::EndState::kAborted:
    case report::EndState::kComplete: break;
    }
    return "not reached: the check was aborted";
}

// `i` indexes the check's steps and outcomes alike, and is also the number a failed figure carries
// for its step.
report::JunitCase Case(const Check& check, std::size_t i, const std::vector<FailedFigure>& failures,
                       report::EndState end)
{
    const StepOutcome& outcome = check.Outcomes()[i];
    report::JunitCase test;
    test.name = check.Steps()[i].name;
    test.className = "touchtest.check";
    test.skipped = outcome.verdict == StepVerdict::Skipped;
    test.seconds = CaseSeconds(check, outcome);
    std::string message;
    for (const FailedFigure& figure : failures) {
        if (figure.step == i) {
            message += (message.empty() ? "" : "; ") + DescribeFigure(check, figure);
        }
    }
    // A failed step becomes a JUnit failure, but a step without a verdict becomes an error, so
    // that a check cut short does not read as a fault of the panel. A passed step gets neither.
    if (outcome.verdict == StepVerdict::Fail) {
        test.failure = message;
    } else if (outcome.verdict == StepVerdict::Pending) {
        test.error = NotReached(end);
    }
    return test;
}

}  // namespace

// Unwritten results outrank the verdict: even a passed check then gives kExitCouldNotRun. A check
// still running counts as incomplete.
ExitStatus CheckExitStatus(State state, bool resultsWritten)
{
    if (!resultsWritten) {
        return kExitCouldNotRun;
    }
    switch (state) {
    case State::Passed: return kExitPass;
    case State::Failed: return kExitFail;
    case State::Running:
    case State::Aborted:
    case State::TimedOut: break;
    }
    return kExitIncomplete;
}

// A lost display wins even over a check that passed. An aborted check is treated like a running
// one: it gives interrupted if the window ended so, and aborted for any other window end, complete
// included. A timed-out check stays timed out even when the window was interrupted.
report::EndState CheckEndState(State state, report::EndState windowEnd)
{
    if (windowEnd == report::EndState::kDisplayLost) {
        return windowEnd;
    }
    switch (state) {
    case State::Passed:
    case State::Failed: return report::EndState::kComplete;
    case State::TimedOut: return report::EndState::kTimedOut;
    case State::Aborted:
    case State::Running: break;
    }
    return windowEnd == report::EndState::kInterrupted ? windowEnd : report::EndState::kAborted;
}

// Pending gives the word for no verdict, which StepVerdictNamed turns back into Pending, so a
// step's verdict survives being written and read again.
const char* StepVerdictName(StepVerdict verdict)
{
    switch (verdict) {
    case StepVerdict::Pass: return report::WordOf(report::VerdictWord::Pass);
    case StepVerdict::Fail: return report::WordOf(report::VerdictWord::Fail);
    case StepVerdict::Skipped: return report::WordOf(report::VerdictWord::Skipped);
    case StepVerdict::Pending: break;
    }
    return report::WordOf(report::VerdictWord::None);
}

const char* CheckVerdictName(State state)
{
    switch (state) {
    case State::Passed: return report::WordOf(report::VerdictWord::Pass);
    case State::Failed: return report::WordOf(report::VerdictWord::Fail);
    // Running falls here too, along with aborted and timed out.
    default: return report::WordOf(report::VerdictWord::Incomplete);
    }
}

StepVerdict StepVerdictNamed(std::string_view name)
{
    // An unknown word is first made into None, so both end in the default case.
    switch (report::VerdictNamed(name).value_or(report::VerdictWord::None)) {
    case report::VerdictWord::Pass: return StepVerdict::Pass;
    case report::VerdictWord::Fail: return StepVerdict::Fail;
    case report::VerdictWord::Skipped: return StepVerdict::Skipped;
    default: return StepVerdict::Pending;
    }
}

report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session,
                                       report::EndState windowEnd)
{
    report::ReportAdditions additions;
    additions.verdict = CheckVerdictName(check.GetState());
    additions.state = CheckEndState(check.GetState(), windowEnd);
    // Collected once for the whole check; FailReason picks out each step's share by index.
    const std::vector<FailedFigure> failures = FailedFigures(check, session);
    json steps = json::array();
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const Step& step = check.Steps()[i];
        const StepOutcome& outcome = check.Outcomes()[i];
        // Only line steps have a `lineIndex` that can be used as an index; for other kinds it is
        // -1. A best stroke marked kLeftOut leaves the trace unset, just as StepJson writes null
        // for it.
        if (step.kind == StepKind::Line && outcome.best && *outcome.best != kLeftOut) {
            additions.lineStrokes[static_cast<std::size_t>(step.lineIndex)] = outcome.best;
        }
        steps.push_back(StepJson(step, outcome, FailReason(step, outcome, check, failures, i), session.GetScreen()));
    }
    // A check that reached its verdict keeps the word its reports have always had.
    const char* state =
        additions.state == report::EndState::kComplete ? "done" : report::EndStateName(additions.state);
    json about{{"state", state},
               {"contacts_wanted", check.ContactsWanted()},
               {"size_known", session.GetScreen().size.Known()},
               {"input", InputName(check)},
               {"ended_s", Seconds(check.EndedMs())}};
    // This and the next two members appear only when the check was run with that option, so their
    // absence means it was off.
    if (check.HandsOffMs() > 0) {
        about["hands_off_s"] = check.HandsOffMs() / 1000;
    }
    // ReadSeparation takes the limit from this member when the report is replayed.
    if (check.Separation()) {
        about["separation_limit_mm"] = check.SeparationLimitMm();
    }
    if (check.Wipes()) {
        about["coverage"] = true;
    }
    additions.members.emplace_back("check", about.dump());
    // Dumped on one line. Bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw and the report would be lost.
    additions.members.emplace_back("steps", steps.dump(-1, ' ', false, json::error_handler_t::replace));
    return additions;
}

const char* InputName(const Check& check)
{
    return check.MouseAllowed() ? "mouse allowed" : "touch";
}

std::string JunitXml(const Check& check, const measure::Session& session, report::EndState windowEnd,
                     const JunitAbout& about)
{
    const report::EndState end = CheckEndState(check.GetState(), windowEnd);
    const std::vector<FailedFigure> failures = FailedFigures(check, session);
    report::JunitSuite suite;
    suite.name = "touchtest check";
    // The id, when there is one, is appended to the suite's name.
    if (about.origin.id) {
        suite.name += " " + *about.origin.id;
    }
    // Steps that were skipped or not reached get a case as well, so the suite has one for each
    // step of the check.
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        suite.cases.push_back(Case(check, i, failures, end));
    }
    // Without a known end the suite keeps its default time, and CaseSeconds likewise gives none
    // for the cases.
    if (check.EndedMs()) {
        suite.seconds = *check.EndedMs() / 1000.0;
    }
    suite.timestamp = report::TimeWithoutZone(about.origin.started);
    suite.hostname = about.origin.host;
    suite.properties = Properties(session, about);
    return report::JunitXml(suite);
}

std::string ScreenProperty(int index, const std::string& name)
{
    return name.empty() ? std::to_string(index) : std::to_string(index) + " (" + name + ")";
}

bool WriteJunit(const std::string& path, const std::string& xml, const std::string& shownPath)
{
    std::string problem;
    // `problem` supplies the cause for the message, which names `shownPath` even though the file
    // goes to `path`.
    if (!report::WriteReport(path, xml, &problem)) {
        std::fprintf(stderr, "touchtest: the JUnit file could not be written to '%s': %s\n", shownPath.c_str(),
                     problem.c_str());
        return false;
    }
    return true;
}

std::string Summary(const Check& check, const measure::Session& session, report::EndState windowEnd)
{
    std::string out = std::string("touchtest: check ") + CheckVerdictName(check.GetState());
    // The verdict word comes from the check's state alone and the bracketed end also from the
    // window, so a check that passed before its display was lost prints "pass" followed by that
    // end.
    if (const report::EndState end = CheckEndState(check.GetState(), windowEnd); end != report::EndState::kComplete) {
        out += std::string(" (") + report::EndStateName(end) + ")";
    }
    if (!session.GetScreen().size.Known()) {
        out += "; screen size unknown, judged at 96 pixels per inch";
    }
    out += "\n";
    // One indented line for each figure, in the same wording as the JUnit failure messages.
    for (const FailedFigure& figure : FailedFigures(check, session)) {
        out += "  " + DescribeFigure(check, figure) + "\n";
    }
    return out;
}

}  // namespace check
