#include "check/Verdict.h"

#include <libxml/tree.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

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
    for (int i = 0; i < measure::kLimitCount; ++i) {
        const auto limit = static_cast<measure::Limit>(i);
        if (!f.failed.Has(limit)) {
            continue;
        }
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

json StepJson(const Step& step, const StepOutcome& outcome)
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
        out["reason"] = ReasonText(outcome.reason);
    }
    return out;
}

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

void AddCase(xmlNode* suite, const Check& check, std::size_t i, const std::vector<FailedFigure>& failures)
{
    const Step& step = check.Steps()[i];
    const StepOutcome& outcome = check.Outcomes()[i];
    xmlNode* test = xmlNewChild(suite, nullptr, X("testcase"), nullptr);
    xmlNewProp(test, X("name"), X(step.name.c_str()));
    xmlNewProp(test, X("classname"), X("touchtest.check"));
    std::string message;
    for (const FailedFigure& figure : failures) {
        if (figure.step == i) {
            message += (message.empty() ? "" : "; ") + DescribeFigure(check, figure);
        }
    }
    if (outcome.verdict == StepVerdict::Fail) {
        xmlNode* failure = xmlNewChild(test, nullptr, X("failure"), nullptr);
        xmlNewProp(failure, X("message"), X(message.c_str()));
        xmlAddChild(failure, xmlNewText(X(message.c_str())));
    } else if (outcome.verdict == StepVerdict::Pending) {
        const char* why = check.GetState() == State::TimedOut ? "not reached: the check timed out"
                                                              : "not reached: the check was aborted";
        xmlNewProp(xmlNewChild(test, nullptr, X("error"), nullptr), X("message"), X(why));
    }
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
    case StepVerdict::Pass: return "pass";
    case StepVerdict::Fail: return "fail";
    case StepVerdict::Skipped: return "skipped";
    case StepVerdict::Pending: break;
    }
    return "none";
}

const char* CheckVerdictName(State state)
{
    switch (state) {
    case State::Passed: return "pass";
    case State::Failed: return "fail";
    default: return "incomplete";
    }
}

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
        } else if (check.Steps()[i].kind == StepKind::Contacts) {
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

report::ReportAdditions CheckAdditions(const Check& check, const measure::Session& session)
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
        steps.push_back(StepJson(step, outcome));
    }
    const char* state = check.GetState() == State::Aborted    ? "aborted"
                        : check.GetState() == State::TimedOut ? "timed out"
                        : check.GetState() == State::Running  ? "running"
                                                              : "done";
    const json about{{"state", state},
                     {"contacts_wanted", check.ContactsWanted()},
                     {"size_known", session.GetScreen().size.Known()}};
    additions.members.emplace_back("check", about.dump());
    additions.members.emplace_back("steps", steps.dump(-1, ' ', false, json::error_handler_t::replace));
    return additions;
}

std::string JunitXml(const Check& check, const measure::Session& session)
{
    const std::vector<FailedFigure> failures = FailedFigures(check, session);
    std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlNewDoc(X("1.0")));
    xmlNode* suite = xmlNewNode(nullptr, X("testsuite"));
    xmlDocSetRootElement(doc.get(), suite);
    int tests = 0, failed = 0, errors = 0;
    for (std::size_t i = 0; i < check.Steps().size(); ++i) {
        const StepVerdict verdict = check.Outcomes()[i].verdict;
        if (verdict == StepVerdict::Skipped) {
            continue;
        }
        ++tests;
        failed += verdict == StepVerdict::Fail;
        errors += verdict == StepVerdict::Pending;
        AddCase(suite, check, i, failures);
    }
    xmlNewProp(suite, X("name"), X("touchtest check"));
    xmlNewProp(suite, X("tests"), X(std::to_string(tests).c_str()));
    xmlNewProp(suite, X("failures"), X(std::to_string(failed).c_str()));
    xmlNewProp(suite, X("errors"), X(std::to_string(errors).c_str()));
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    std::string out(reinterpret_cast<const char*>(text), text ? static_cast<std::size_t>(size) : 0);
    xmlFree(text);
    return out;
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
