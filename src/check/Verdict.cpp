#include "check/Verdict.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "report/JUnit.h"
#include "report/ReportFile.h"
#include "report/VerdictWords.h"

namespace check {

namespace {

using json = nlohmann::ordered_json;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::optional<double> FigureOf(const measure::StrokeFigures& f, measure::Limit limit)
{
    switch (limit) {
    case measure::Limit::Accuracy:
    case measure::Limit::AccuracyEdge: return f.maxOffsetMm;
    case measure::Limit::Linearity: return f.linearityMm;
    case measure::Limit::Jitter:
    case measure::Limit::JitterEdge: return f.jitterMm;
    case measure::Limit::ReportRate: return f.reportRateHz;
    case measure::Limit::Band: return f.insideBand;
    }
    return std::nullopt;
}

void AddLimits(std::size_t step, const measure::StrokeFigures& f, const measure::Limits& limits,
               std::vector<FailedFigure>& out)
{
    for (const measure::Limit limit : f.failed.List()) {
        FailedFigure figure;
        figure.step = step;
        figure.limit = std::string(measure::LimitName(limit));
        figure.value = FigureOf(f, limit).value_or(0);
        figure.bound = limits[limit];
        figure.atLeast = limit == measure::Limit::ReportRate || limit == measure::Limit::Band;
        figure.unit = limit == measure::Limit::ReportRate ? "Hz" : limit == measure::Limit::Band ? "" : "mm";
        out.push_back(figure);
    }
}

// Why a failed step with no counted try failed; the contacts step says how far it came.
std::string FailReason(const Step& step, const StepOutcome& outcome, int contactsWanted)
{
    if (step.kind == StepKind::Contacts && outcome.reason == Reason::TooFewContacts) {
        return "at most " + std::to_string(outcome.contactsMost) + " of " + std::to_string(contactsWanted) +
               " down together";
    }
    return ReasonText(outcome.reason);
}

// Ms on the check's clock as the report's seconds, to the millisecond.
json Seconds(const std::optional<double>& ms)
{
    return ms ? json(std::round(*ms) / 1000.0) : json(nullptr);
}

json StepJson(const Step& step, const StepOutcome& outcome, int contactsWanted)
{
    json strokes = json::array();
    for (const std::size_t index : outcome.strokes) {
        strokes.push_back(index);
    }
    json out{{"name", step.name},
             {"verdict", StepVerdictName(outcome.verdict)},
             {"tries", outcome.tries},
             {"stroke", strokes},
             {"counted", outcome.best && *outcome.best != kLeftOut ? json(*outcome.best) : json(nullptr)}};
    if (step.kind == StepKind::Contacts) {
        out["contacts_most"] = outcome.contactsMost;
    }
    if (outcome.verdict == StepVerdict::Fail && !outcome.best) {
        out["reason"] = FailReason(step, outcome, contactsWanted);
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
    if (!check.EndedMs()) {
        return std::nullopt;
    }
    if (!outcome.startedMs) {
        return 0.0;
    }
    return (outcome.endedMs.value_or(*check.EndedMs()) - *outcome.startedMs) / 1000.0;
}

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
    if (const std::string zone = report::ZoneOf(about.origin.started); !zone.empty()) {
        out.push_back({"timezone", zone});
    }
    for (int i = 0; i < measure::kLimitCount; ++i) {
        const auto limit = static_cast<measure::Limit>(i);
        out.push_back({"limit." + std::string(measure::LimitName(limit)), SizeText(session.GetLimits()[limit])});
    }
    return out;
}

report::JunitCase Case(const Check& check, std::size_t i, const std::vector<FailedFigure>& failures, bool displayLost)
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
    if (outcome.verdict == StepVerdict::Fail) {
        test.failure = message;
    } else if (outcome.verdict == StepVerdict::Pending) {
        test.error = displayLost                           ? "not reached: the display was lost"
                     : check.GetState() == State::TimedOut ? "not reached: the check timed out"
                                                           : "not reached: the check was aborted";
    }
    return test;
}

}  // namespace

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
    default: return report::WordOf(report::VerdictWord::Incomplete);
    }
}

StepVerdict StepVerdictNamed(std::string_view name)
{
    switch (report::VerdictNamed(name).value_or(report::VerdictWord::None)) {
    case report::VerdictWord::Pass: return StepVerdict::Pass;
    case report::VerdictWord::Fail: return StepVerdict::Fail;
    case report::VerdictWord::Skipped: return StepVerdict::Skipped;
    default: return StepVerdict::Pending;
    }
}

static_assert(kContactsIdleMs == 30000.0, "the contacts step's reason names 30 s");

const char* ReasonText(Reason reason)
{
    switch (reason) {
    case Reason::OtherLine: return "the trace followed another line";
    case Reason::NoLine: return "the trace followed no line";
    case Reason::TooShort: return "the trace was too short";
    case Reason::NotATrace: return "a tap or hold, not a trace";
    case Reason::NotATap: return "not a tap";
    case Reason::OffTarget: return "too far from the target";
    case Reason::HoldTooShort: return "lifted too soon";
    case Reason::NotAHold: return "the finger moved";
    case Reason::FailedLimits: return "outside the limits";
    case Reason::TooFewContacts: return "too few contacts at once";
    case Reason::NoContact: return "no contact for 30 s";
    case Reason::None: break;
    }
    return "";
}

std::vector<FailedFigure> FailedFigures(const Check& check, const measure::Session& session)
{
    std::vector<FailedFigure> out;
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const StepOutcome& outcome = check.Outcomes()[i];
        if (outcome.verdict != StepVerdict::Fail) {
            continue;
        }
        if (outcome.best && *outcome.best < session.Strokes().size()) {
            AddLimits(i, session.Strokes()[*outcome.best].figures, session.GetLimits(), out);
        } else if (check.Steps()[i].kind == StepKind::Contacts && outcome.reason != Reason::NoContact) {
            FailedFigure figure;
            figure.step = i;
            figure.reason = Reason::TooFewContacts;
            figure.limit = "contacts";
            figure.value = outcome.contactsMost;
            figure.bound = check.ContactsWanted();
            figure.unit = "";
            figure.atLeast = true;
            out.push_back(figure);
        } else {
            FailedFigure figure;
            figure.step = i;
            figure.reason = outcome.reason;
            out.push_back(figure);
        }
    }
    return out;
}

std::string DescribeFigure(const Check& check, const FailedFigure& figure)
{
    std::string text = check.Steps()[figure.step].name + ": ";
    if (figure.limit.empty()) {
        return text + ReasonText(figure.reason);
    }
    const std::string unit = *figure.unit ? std::string(" ") + figure.unit : "";
    return text + figure.limit + " " + FigureValueText(figure) + unit + ", limit " +
           (figure.atLeast ? "at least " : "") + Number(figure.bound) + unit;
}

report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session, bool displayLost)
{
    report::ReportAdditions additions;
    additions.verdict = CheckVerdictName(check.GetState());
    json steps = json::array();
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const Step& step = check.Steps()[i];
        const StepOutcome& outcome = check.Outcomes()[i];
        if (step.kind == StepKind::Line && outcome.best && *outcome.best != kLeftOut) {
            additions.lineStrokes[static_cast<std::size_t>(step.lineIndex)] = outcome.best;
        }
        steps.push_back(StepJson(step, outcome, check.ContactsWanted()));
    }
    const char* state = displayLost                           ? "display lost"
                        : check.GetState() == State::Aborted  ? "aborted"
                        : check.GetState() == State::TimedOut ? "timed out"
                        : check.GetState() == State::Running  ? "running"
                                                              : "done";
    const json about{{"state", state},
                     {"contacts_wanted", check.ContactsWanted()},
                     {"size_known", session.GetScreen().size.Known()},
                     {"input", InputName(check)},
                     {"ended_s", Seconds(check.EndedMs())}};
    additions.members.emplace_back("check", about.dump());
    additions.members.emplace_back("steps", steps.dump(-1, ' ', false, json::error_handler_t::replace));
    return additions;
}

const char* InputName(const Check& check)
{
    return check.MouseAllowed() ? "mouse allowed" : "touch";
}

std::string JunitXml(const Check& check, const measure::Session& session, bool displayLost, const JunitAbout& about)
{
    const std::vector<FailedFigure> failures = FailedFigures(check, session);
    report::JunitSuite suite;
    suite.name = "touchtest check";
    if (about.origin.id) {
        suite.name += " " + *about.origin.id;
    }
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        suite.cases.push_back(Case(check, i, failures, displayLost));
    }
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
    if (!report::WriteReport(path, xml, &problem)) {
        std::fprintf(stderr, "touchtest: the JUnit file could not be written to '%s': %s\n", shownPath.c_str(),
                     problem.c_str());
        return false;
    }
    return true;
}

std::string Summary(const Check& check, const measure::Session& session)
{
    std::string out = std::string("touchtest: check ") + CheckVerdictName(check.GetState());
    if (check.GetState() == State::Aborted) {
        out += " (aborted)";
    } else if (check.GetState() == State::TimedOut) {
        out += " (timed out)";
    }
    if (!session.GetScreen().size.Known()) {
        out += "; screen size unknown, judged at 96 pixels per inch";
    }
    out += "\n";
    for (const FailedFigure& figure : FailedFigures(check, session)) {
        out += "  " + DescribeFigure(check, figure) + "\n";
    }
    return out;
}

std::string FigureValueText(const FailedFigure& figure)
{
    char text[32];
    if (std::string_view(figure.unit) == "Hz") {
        std::snprintf(text, sizeof text, "%.2f", figure.value);
    } else {
        std::snprintf(text, sizeof text, "%.3g", figure.value);
    }
    return text;
}

}  // namespace check
