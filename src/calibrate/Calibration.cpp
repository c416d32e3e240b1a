/*
 * Runs the calibration from tap to tap. OnTap hands each tap to the fit or the proof by m_phase;
 * the ninth fit tap or the retried one runs FitAll, which refuses, asks a tap again or opens the
 * proof, and the fourth proof tap gives the verdict. m_index counts within the phase and must
 * agree with the taps stored, which is why Back changes both together. Every ending goes through
 * End, and after it taps, Back, Escape and Tick do nothing.
 */
#include "calibrate/Calibration.h"

#include <algorithm>

#include "calibrate/CalibrateTexts.h"
#include "pattern/PatternGeometry.h"

namespace calibrate {

namespace {

// `columns` and `rows` are indices into the reference lines, a column's position giving x and a
// row's y. Rows form the outer loop, so points run left to right, then down. The counts must
// multiply to kFitTaps (3 x 3) and kProofTaps (2 x 2), as m_index runs up to those.
std::vector<Point> Crossings(int width, int height, std::initializer_list<int> columns, std::initializer_list<int> rows)
{
    const auto lines = pattern::ReferenceLines(width, height, pattern::kToleranceOne);
    std::vector<Point> points;
    for (const int row : rows) {
        for (const int column : columns) {
            points.push_back(Point{1.0 * lines[column].position, 1.0 * lines[row].position});
        }
    }
    return points;
}

// `figure` picks the error before or after the correction. Each tap adds its share of the mean, so
// 1 and 3 give 0.5 + 1.5 = 2; with no taps the loop never divides and both figures stay 0.
Errors ErrorsOf(const std::vector<ProofTap>& taps, double ProofTap::*figure)
{
    Errors errors;
    for (const ProofTap& tap : taps) {
        errors.largestMm = std::max(errors.largestMm, tap.*figure);
        errors.meanMm += tap.*figure / static_cast<double>(taps.size());
    }
    return errors;
}

}  // namespace

// Vertical lines 0, 2 and 4 are the 5 %, 50 % and 95 % columns; horizontal 5, 7
// and 9 the same rows; 1, 3, 6 and 8 are the 27.5 % and 72.5 % lines.
std::vector<Point> FitTargets(int width, int height)
{
    return Crossings(width, height, {0, 2, 4}, {5, 7, 9});
}

std::vector<Point> ProofTargets(int width, int height)
{
    return Crossings(width, height, {1, 3}, {6, 8});
}

Calibration::Calibration(const measure::Screen& screen, const measure::Limits& limits, double timeoutMs, double startMs)
    : m_screen(screen),
      m_limits(limits),
      m_startMs(startMs),
      m_timeoutMs(timeoutMs),
      m_fitTargets(FitTargets(screen.width, screen.height)),
      m_proofTargets(ProofTargets(screen.width, screen.height))
{
}

Point Calibration::MmPerPixel() const
{
    return {m_screen.size.MmPerPixelX(), m_screen.size.MmPerPixelY()};
}

bool Calibration::OnScreen(Point p) const
{
    // The far edges are outside: at a width of 1920, 1919.5 is on the screen and 1920 is not. A
    // NaN fails the comparisons and counts as off it.
    return p.x >= 0 && p.y >= 0 && p.x < m_screen.width && p.y < m_screen.height;
}

std::optional<Point> Calibration::DueTarget() const
{
    if (!Running()) {
        return std::nullopt;
    }
    switch (m_phase) {
    case Phase::Fit: return m_fitTargets[static_cast<std::size_t>(m_index)];
    // FitAll sets m_retried before it enters this phase, and Back leaves the phase when it clears
    // it.
    case Phase::Retry: return m_fitTargets[*m_retried];
    case Phase::Proof: return m_proofTargets[static_cast<std::size_t>(m_index)];
    case Phase::Done: break;
    }
    return std::nullopt;
}

void Calibration::OnTap(Point landed)
{
    if (!Running()) {
        return;
    }
    m_escapeArmed = false;
    // In any phase one tap off the screen ends the whole calibration; it is not asked again.
    if (!OnScreen(landed)) {
        End(State::Refused, Refusal::kOffScreen);
        return;
    }
    if (m_phase == Phase::Proof) {
        AddProofTap(landed);
    } else {
        AddFitTap(landed);
    }
}

// A fit tap counts wherever it lands: a panel far off, turned or mirrored is
// what the calibration is for.
void Calibration::AddFitTap(Point landed)
{
    if (m_phase == Phase::Retry) {
        // Only the landing point changes. The pair keeps its target and m_index stays at 9, so the
        // fit again has nine pairs.
        m_fitTaps[*m_retried].landed = landed;
    } else {
        m_fitTaps.push_back(TapPair{m_fitTargets[static_cast<std::size_t>(m_index)], landed});
        if (++m_index < kFitTaps) {
            return;
        }
    }
    FitAll();
}

void Calibration::FitAll()
{
    m_fit = FitTaps(m_fitTaps, MmPerPixel());
    if (!m_fit.map) {
        End(State::Refused, Refusal::kNoFit);
        return;
    }
    // Only a fit reached from Phase::Fit looks for an outlier, so the fit after a retry goes on to
    // the judgement, whatever its residuals. Looking before the plausibility test lets one stray
    // tap be repeated rather than refuse the calibration.
    if (m_phase == Phase::Fit) {
        if (const std::optional<std::size_t> doubtful = Outlier(m_fit.residualsMm)) {
            m_retried = doubtful;
            m_phase = Phase::Retry;
            return;
        }
    }
    m_plausibility = JudgeCorrection(*m_fit.map, m_screen.width, m_screen.height);
    if (!m_plausibility.plausible) {
        End(State::Refused, Refusal::kImplausible);
        return;
    }
    m_phase = Phase::Proof;
    m_index = 0;
}

void Calibration::AddProofTap(Point landed)
{
    const Point target = m_proofTargets[static_cast<std::size_t>(m_index)];
    const Point mm = MmPerPixel();
    // The map is present here, since FitAll opens the proof only once it has one.
    ProofTap tap{target, landed, DistanceMm(landed, target, mm), DistanceMm(m_fit.map->Apply(landed), target, mm)};
    // Distance from the target, not from the landing point, to the nearest edge, so a stray tap
    // cannot change its own limit. At 1920 pixels and 0.2 mm each, x = 528 lies 105.6 mm from the
    // left and 278.2 mm from the right.
    const double edgeMm = std::min({target.x * mm.x, target.y * mm.y, (m_screen.width - 1 - target.x) * mm.x,
                                    (m_screen.height - 1 - target.y) * mm.y});
    tap.limitMm = m_limits[edgeMm < measure::kEdgeZoneMm ? measure::Limit::AccuracyEdge : measure::Limit::Accuracy];
    m_proof.push_back(tap);
    if (++m_index < kProofTaps) {
        return;
    }
    const bool pass =
        std::all_of(m_proof.begin(), m_proof.end(), [](const ProofTap& t) { return t.afterMm <= t.limitMm; });
    End(pass ? State::Passed : State::Failed);
}

void Calibration::Back()
{
    if (!Running()) {
        return;
    }
    m_escapeArmed = false;
    if (m_phase == Phase::Proof && m_index > 0) {
        m_proof.pop_back();
        --m_index;
        return;
    }
    if (m_phase != Phase::Fit) {
        // Back from the retry or the first proof tap: the last fit tap is asked again, and the fit made afresh.
        m_phase = Phase::Fit;
        m_retried.reset();
        m_proof.clear();
        m_fit = Fit{};
        // Nine pairs are stored here even during a retry, so the step below drops the ninth and
        // leaves index 8, the last fit target.
        m_index = kFitTaps;
    }
    if (m_index > 0) {
        m_fitTaps.pop_back();
        --m_index;
    }
}

void Calibration::Escape()
{
    if (!Running()) {
        return;
    }
    if (m_escapeArmed) {
        Abort();
        return;
    }
    m_escapeArmed = true;
}

void Calibration::Abort()
{
    if (Running()) {
        End(State::Aborted);
    }
}

void Calibration::Tick(double nowMs)
{
    // Ends at the very moment DueMs gives: started at 1000 with a timeout of 60000, a tick at
    // 61000 is enough.
    if (Running() && m_timeoutMs > 0 && nowMs - m_startMs >= m_timeoutMs) {
        End(State::TimedOut);
    }
}

std::optional<double> Calibration::DueMs() const
{
    if (!Running() || m_timeoutMs <= 0) {
        return std::nullopt;
    }
    return m_startMs + m_timeoutMs;
}

// The taps, the fit and the plausibility are kept, so they can still be read once the calibration
// is over.
void Calibration::End(State state, Refusal refusal)
{
    m_state = state;
    m_phase = Phase::Done;
    m_refusal = refusal;
    m_escapeArmed = false;
}

Errors Calibration::Before() const
{
    return ErrorsOf(m_proof, &ProofTap::beforeMm);
}

Errors Calibration::After() const
{
    return ErrorsOf(m_proof, &ProofTap::afterMm);
}

std::string Calibration::Problem() const
{
    return CalibrateTexts{}.ProblemText(*this);
}

std::string Calibration::VerdictText() const
{
    return CalibrateTexts{}.VerdictText(*this);
}

}  // namespace calibrate
