#include "check/Verdict.h"

#include <cstdio>
#include <nlohmann/json.hpp>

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
             {"counted", outcome.best ? json(*outcome.best) : json(nullptr)}};
    if (step.kind == StepKind::Contacts) {
        out["contacts_most"] = outcome.contactsMost;
    }
    if (outcome.verdict == StepVerdict::Fail && !outcome.best) {
        out["reason"] = FailReason(step, outcome, contactsWanted);
    }
    return out;
}

report::JunitCase Case(const Check& check, std::size_t i, const std::vector<FailedFigure>& failures,
                       bool displayLost)
{
    const StepOutcome& outcome = check.Outcomes()[i];
    report::JunitCase test{check.Steps()[i].name, "touchtest.check", std::nullopt, std::nullopt};
    std::string message;
    for (const FailedFigure& figure : failures) {
        if (figure.step == i) {
            message += (message.empty() ? "" : "; ") + DescribeFigure(check, figure);
        }
    }
    if (outcome.verdict == StepVerdict::Fail) {
        test.failure = message;
    } else if (outcome.verdict == StepVerdict::Pending) {
        test.error = displayLost                         ? "not reached: the display was lost"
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
    return text + figure.limit + " " + Number(figure.value) + unit + ", limit " + (figure.atLeast ? "at least " : "") +
           Number(figure.bound) + unit;
}

report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session, bool displayLost)
{
    report::ReportAdditions additions;
    additions.verdict = CheckVerdictName(check.GetState());
    json steps = json::array();
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const Step& step = check.Steps()[i];
        const StepOutcome& outcome = check.Outcomes()[i];
        if (step.kind == StepKind::Line && outcome.best) {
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
                     {"input", check.MouseAllowed() ? "mouse allowed" : "touch"}};
    additions.members.emplace_back("check", about.dump());
    additions.members.emplace_back("steps", steps.dump(-1, ' ', false, json::error_handler_t::replace));
    return additions;
}

std::string JunitXml(const Check& check, const measure::Session& session, bool displayLost)
{
    const std::vector<FailedFigure> failures = FailedFigures(check, session);
    report::JunitSuite suite{"touchtest check", {}};
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        if (check.Outcomes()[i].verdict != StepVerdict::Skipped) {
            suite.cases.push_back(Case(check, i, failures, displayLost));
        }
    }
    return report::JunitXml(suite);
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

}  // namespace check
