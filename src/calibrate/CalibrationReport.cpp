/*
 * Writes a calibration and its outcome as a JSON section and adds it to the session's report.
 * CalibrationAdditions sets the report's end state and verdict from the calibration's state, then
 * attaches the text CalibrationJson builds from the small helpers above it. Nothing here changes
 * the calibration, so it can be reported at any stage; what it has not reached comes out as null
 * or an empty array.
 */
#include "calibrate/CalibrationReport.h"

#include <nlohmann/json.hpp>

#include "report/VerdictWords.h"

namespace calibrate {

namespace {

using nlohmann::json;

json PointJson(Point p)
{
    return json::array({p.x, p.y});
}

json ErrorsJson(const Errors& errors)
{
    return json{{"largest", errors.largestMm}, {"mean", errors.meanMm}};
}

json FitTapsJson(const Calibration& calibration)
{
    json taps = json::array();
    for (std::size_t i = 0; i < calibration.FitPairs().size(); ++i) {
        const TapPair& tap = calibration.FitPairs()[i];
        json entry{{"target", PointJson(tap.target)}, {"landed", PointJson(tap.landed)}};
        // Residuals exist only after a fit, so a calibration stopped at its fifth tap lists four
        // taps with null here.
        entry["residual_mm"] = i < calibration.Residuals().size() ? json(calibration.Residuals()[i]) : json(nullptr);
        // An empty optional equals no index, so without a retry every tap gets false.
        entry["asked_again"] = calibration.Retried() == i;
        taps.push_back(entry);
    }
    return taps;
}

json ProofTapsJson(const Calibration& calibration)
{
    json taps = json::array();
    for (const ProofTap& tap : calibration.ProofTaps()) {
        taps.push_back(json{{"target", PointJson(tap.target)},
                            {"landed", PointJson(tap.landed)},
                            {"before_mm", tap.beforeMm},
                            {"residual_mm", tap.afterMm},
                            {"limit_mm", tap.limitMm}});
    }
    return taps;
}

// N is deduced from the argument, so matrices of different lengths share this. An empty optional
// becomes null and the key stays in the section.
template <std::size_t N>
json MatrixJson(const std::optional<std::array<double, N>>& matrix)
{
    return matrix ? json(*matrix) : json(nullptr);
}

report::EndState EndOf(State state, report::EndState windowEnd)
{
    // The window's own ending comes first; the calibration's state counts only when the window
    // completed.
    if (windowEnd != report::EndState::kComplete) {
        return windowEnd;
    }
    // Failed and refused calibrations also count as complete: they ran to a result, and the
    // verdict tells how it went.
    return state == State::Aborted    ? report::EndState::kAborted
           : state == State::TimedOut ? report::EndState::kTimedOut
                                      : report::EndState::kComplete;
}

}  // namespace

const char* StateName(State state)
{
    switch (state) {
    case State::Running: return "running";
    case State::Passed: return "passed";
    case State::Failed: return "failed";
    case State::Refused: return "refused";
    case State::Aborted: return "aborted";
    case State::TimedOut: return "timed out";
    }
    // Reached only by a value outside the enumerators; the switch covers them all.
    return "running";
}

std::string CalibrationJson(const Calibration& calibration, const Outcome& outcome)
{
    // One proof tap is enough once the calibration is over, so one aborted after two still reports
    // the errors of those two. While it runs both figures are null, as they could still change.
    const bool proven = !calibration.ProofTaps().empty() && !calibration.Running();
    // nlohmann's default object sorts its keys, so the order here is not the order written.
    json section{{"device", outcome.device},
                 {"form", outcome.form},
                 {"state", StateName(calibration.GetState())},
                 {"problem", calibration.Problem().empty() ? json(nullptr) : json(calibration.Problem())},
                 {"turn", TurnText(calibration.GetPlausibility().turn)},
                 {"matrix_x11", MatrixJson(outcome.x11)},
                 {"matrix_libinput", MatrixJson(outcome.libinput)},
                 {"fit_taps", FitTapsJson(calibration)},
                 {"proof_taps", ProofTapsJson(calibration)},
                 {"before_mm", proven ? ErrorsJson(calibration.Before()) : json(nullptr)},
                 {"after_mm", proven ? ErrorsJson(calibration.After()) : json(nullptr)},
                 {"applied", outcome.applied},
                 {"rule_file", outcome.ruleFile ? json(*outcome.ruleFile) : json(nullptr)}};
    // Unlike the rule file, which is null when there is none, this key is then left out.
    if (outcome.udev) {
        section["udev"] = UdevIdentityJson(*outcome.udev);
    }
    // dump() throws on text that is not valid UTF-8, so the strings put in the section must be
    // UTF-8.
    return section.dump();
}

report::ReportAdditions CalibrationAdditions(const Calibration& calibration, const Outcome& outcome,
                                             const measure::Session& session, report::EndState windowEnd)
{
    report::ReportAdditions additions;
    additions.lineStrokes = session.LineStrokes();
    const State state = calibration.GetState();
    additions.state = EndOf(state, windowEnd);
    // Passed alone gives Pass. A refusal counts as a fail like a missed limit, while aborted,
    // timed out or still running is incomplete. The window's ending has no part in this.
    const report::VerdictWord word = state == State::Passed ? report::VerdictWord::Pass
                                     : state == State::Failed || state == State::Refused
                                         ? report::VerdictWord::Fail
                                         : report::VerdictWord::Incomplete;
    additions.verdict = report::WordOf(word);
    additions.members.emplace_back("calibration", CalibrationJson(calibration, outcome));
    return additions;
}

}  // namespace calibrate
