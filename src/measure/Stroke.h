// One stroke measured against the test pattern: what kind it is, its figures
// in millimetres and its verdict against the limits.
#pragma once

#include <optional>
#include <span>

#include "measure/Limits.h"
#include "measure/PhysicalSize.h"
#include "pattern/PatternGeometry.h"

namespace measure {

// One reported position of a contact: client pixels (the pixel a mouse event
// names; touches may fall between pixels) and ms since the program started.
struct Sample {
    float x;
    float y;
    double tMs;
};

// The screen a stroke is measured on: its client area in pixels, the pattern's
// tolerance (per mille, as the pattern is drawn) and its physical size.
struct Screen {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int tolerancePerMille = pattern::kToleranceOne;
    PhysicalSize size;
    // The step of the clock the samples are stamped on, ms: every source
    // today stamps whole milliseconds.
    double timestampResolutionMs = 1.0;
};

// What a stroke is taken for, from how far it strays from where it landed and
// how long it lasts.
constexpr double kStillMm = 3.0;            // a tap or hold stays this close to where it landed
constexpr double kHoldMs = 1000.0;          // from this long a still stroke is a hold
constexpr double kJitterSettleMs = 100.0;   // a hold's jitter leaves out its first samples
constexpr double kCrossingReachMm = 10.0;   // a tap aims at a crossing this close
constexpr double kDirectionDegrees = 10.0;  // a trace follows lines this close to its direction
constexpr double kMinRunMm = 20.0;          // ... along which it runs at least this far
constexpr double kTrimFraction = 0.1;       // of the path length, left out at each end of a trace

enum class StrokeKind { Tap, Hold, Trace };
enum class Verdict { None, Pass, Fail };

struct Crossing {
    int x;  // the vertical line's column, pixels
    int y;  // the horizontal line's row, pixels
};

// Figures that do not apply to a stroke's kind, or could not be found, are empty.
struct StrokeFigures {
    StrokeKind kind = StrokeKind::Trace;
    std::optional<pattern::ReferenceLine> line;  // a trace's target
    int lineIndex = -1;                          // its index in ReferenceLines, -1 for none
    std::optional<Crossing> crossing;            // a tap's target
    std::optional<double> maxOffsetMm;           // a trace's largest distance from its line; a tap's from its crossing
    std::optional<double> meanOffsetMm;          // signed: right of or below the line is positive
    std::optional<double> rmsOffsetMm;
    std::optional<double> linearityMm;   // largest residual from the better least-squares line
    std::optional<double> insideBand;    // share of samples inside the band as drawn, 0..1
    std::optional<double> reportRateHz;  // 1 / mean interval between samples that moved
    // A trace whose nearest line of its direction lies farther than the reach:
    // it aims at no line. Its figures against that nearest line stay (the guided
    // check judges against its own step's line), but a free session judges it
    // against nothing.
    bool offPattern = false;
    std::optional<double> jitterMm;      // a hold's largest distance between two samples
    std::optional<double> dxMm;          // a tap's offset from its crossing, right and down positive
    std::optional<double> dyMm;
    Verdict verdict = Verdict::None;
    FailedLimits failed;
};

// The line a free session judges the stroke against, its index in
// ReferenceLines; -1 for a tap, a hold, a trace along no line or off the pattern.
int AimedLine(const StrokeFigures& figures);

// The stroke's verdict in a free session: none for a trace off the pattern.
Verdict FreeVerdict(const StrokeFigures& figures);

// Measures a finished stroke of at least one sample; `endMs` is when it ended
// (its last sample, or when it was cut short).
StrokeFigures MeasureStroke(std::span<const Sample> samples, double endMs, const Screen& screen, const Limits& limits);

}  // namespace measure
