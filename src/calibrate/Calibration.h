// The calibration's guided sequence as a state machine: nine fit taps on the
// check's crossings, the fit (asking its one doubtful tap again, once), four
// proof taps the fit did not use, and the verdict. Fed with taps (where each
// landed), the operator's back and abort requests and the clock; it neither
// draws nor waits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calibrate/Fit.h"
#include "calibrate/Turns.h"
#include "measure/Limits.h"
#include "measure/Stroke.h"

namespace calibrate {

constexpr int kFitTaps = 9;
constexpr int kProofTaps = 4;

enum class Phase { Fit, Retry, Proof, Done };
// Why a calibration was refused (calibrate/CalibrateTexts words it).
enum class Refusal { kNone, kOffScreen, kNoFit, kImplausible };
enum class State {
    Running,
    Passed,   // every corrected proof tap within its limit
    Failed,   // a corrected proof tap outside it: nothing is applied or written
    Refused,  // the taps determine no correction, or an implausible one
    Aborted,
    TimedOut,
};

// A proof tap: its target, where it landed, and how far from the target it
// lies before and after the correction, mm.
struct ProofTap {
    Point target;
    Point landed;
    double beforeMm = 0;
    double afterMm = 0;
    double limitMm = 0;  // accuracy, or accuracy_edge near an edge
};

// The largest and the mean error of the proof taps, mm.
struct Errors {
    double largestMm = 0;
    double meanMm = 0;
};

// The nine fit targets in reading order (the crossings of the 5 %, 50 % and
// 95 % lines) and the four proof targets (those of the 27.5 % and 72.5 %
// lines), client pixels.
std::vector<Point> FitTargets(int width, int height);
std::vector<Point> ProofTargets(int width, int height);

class Calibration {
public:
    // `timeoutMs`: from `startMs`, 0 for none.
    Calibration(const measure::Screen& screen, const measure::Limits& limits, double timeoutMs = 0, double startMs = 0);

    Phase GetPhase() const { return m_phase; }
    State GetState() const { return m_state; }
    bool Running() const { return m_state == State::Running; }
    bool EscapeArmed() const { return m_escapeArmed; }
    // The target due and its number in its phase (from 0); nothing once over.
    std::optional<Point> DueTarget() const;
    int DueIndex() const { return m_index; }
    const measure::Screen& GetScreen() const { return m_screen; }

    // A tap landed at `landed`, client pixels (its first sample; it lifted within kStillMm).
    void OnTap(Point landed);
    // Back to the tap before the one due, which is asked again.
    void Back();
    // The first Escape asks for a second; the second aborts. A tap in between forgets the first.
    void Escape();
    void Abort();
    // The time now, on the clock the calibration started on: ends it once past its timeout.
    void Tick(double nowMs);
    // When the calibration times out; nothing without a timeout or once over.
    std::optional<double> DueMs() const;

    // The fit taps as they count (a retried one replaced), their residuals,
    // and the fit; the proof taps; the refusal's reason.
    const std::vector<TapPair>& FitPairs() const { return m_fitTaps; }
    const std::vector<double>& Residuals() const { return m_fit.residualsMm; }
    const std::optional<Affine>& Correction() const { return m_fit.map; }
    const std::vector<ProofTap>& ProofTaps() const { return m_proof; }
    Refusal GetRefusal() const { return m_refusal; }
    FitProblem GetFitProblem() const { return m_fit.problem; }
    // The refusal's reason in English, for stderr and the report; empty for none.
    std::string Problem() const;
    const Plausibility& GetPlausibility() const { return m_plausibility; }
    // The fit tap asked again, when one was.
    std::optional<std::size_t> Retried() const { return m_retried; }
    Errors Before() const;
    Errors After() const;
    // "accuracy from 3.1 mm to 0.4 mm (proof taps: largest), mean from 2.2 mm to 0.3 mm".
    std::string VerdictText() const;

private:
    Point MmPerPixel() const;
    bool OnScreen(Point p) const;
    void AddFitTap(Point landed);
    void FitAll();
    void AddProofTap(Point landed);
    void End(State state, Refusal refusal = Refusal::kNone);

    measure::Screen m_screen;
    measure::Limits m_limits;
    double m_startMs;
    double m_timeoutMs;
    std::vector<Point> m_fitTargets;
    std::vector<Point> m_proofTargets;
    Phase m_phase = Phase::Fit;
    State m_state = State::Running;
    int m_index = 0;
    bool m_escapeArmed = false;
    std::vector<TapPair> m_fitTaps;
    Fit m_fit;
    std::optional<std::size_t> m_retried;
    Plausibility m_plausibility;
    std::vector<ProofTap> m_proof;
    Refusal m_refusal = Refusal::kNone;
};

}  // namespace calibrate
