// The rules that tell a faulty touch panel from a finger: a contact the panel
// lost while it moved (a break), a sample far from the one before it with no
// time to get there (a gap), and a contact that touched by itself (a blip).
// Each judges finished strokes alone, with no window.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "measure/Stroke.h"

namespace health {

// A break: the lifted contact was moving at least this fast over its last
// kBreakSpeedWindowMs, which a tap or a hold is not, mm/s.
constexpr double kBreakMinSpeedMmPerS = 20.0;
constexpr double kBreakSpeedWindowMs = 50.0;
// ... and a new contact landed at most this soon and this close to where it
// lifted, ahead of it: the finger never left, the panel lost it.
constexpr double kBreakRelandMs = 150.0;
constexpr double kBreakRelandMm = 10.0;
// "Ahead": within this angle of the direction it was going, degrees; a landing
// this close to the lift has no direction to judge and counts, mm.
constexpr double kBreakAheadDegrees = 45.0;
constexpr double kBreakSameSpotMm = 1.0;

// A gap: two successive samples at most kGapIntervalFactor times the stroke's
// median interval apart, yet farther apart than kGapStepFactor times its
// median step and than kGapMinMm.
constexpr double kGapIntervalFactor = 1.5;
constexpr double kGapStepFactor = 4.0;
constexpr double kGapMinMm = 5.0;

// A blip: a contact that lands and lifts within this long, with no sample between, ms.
constexpr double kBlipMs = 20.0;

// A place and time on the panel: client pixels, the same in mm from the
// client area's top left, ms on the samples' clock.
struct Spot {
    double tMs = 0;
    double xPx = 0;
    double yPx = 0;
    double xMm = 0;
    double yMm = 0;
};

Spot SpotOf(const measure::Sample& sample, const measure::PhysicalSize& size);

// How a stroke ended, as far as a break needs it: where it lifted, and its
// direction (a unit vector in mm) if it was moving fast enough to be lost.
struct Lift {
    Spot at;
    std::optional<double> dirX;
    std::optional<double> dirY;
    bool Moving() const { return dirX.has_value(); }
};

// The lift of a stroke of at least one sample.
Lift LiftOf(std::span<const measure::Sample> samples, const measure::PhysicalSize& size);

// Whether a contact landing at `landing` continues the stroke that lifted at `lift`.
bool IsBreak(const Lift& lift, const measure::Sample& landing, const measure::PhysicalSize& size);

// Calls `found` with the spot between each pair of successive samples that
// make a gap. `scratch` is room for the stroke's medians, reused between calls.
template <typename Found>
void FindGaps(std::span<const measure::Sample> samples, const measure::PhysicalSize& size,
              std::vector<double>& scratch, Found&& found);

// Whether a finished stroke of `samples`, ended at `endMs`, is a blip.
bool IsBlip(std::span<const measure::Sample> samples, double endMs);

// The median step (mm) and interval (ms) of a stroke of at least two samples.
struct Medians {
    double stepMm;
    double intervalMs;
};
Medians MediansOf(std::span<const measure::Sample> samples, const measure::PhysicalSize& size,
                  std::vector<double>& scratch);

double DistanceMm(const measure::Sample& a, const measure::Sample& b, const measure::PhysicalSize& size);

// The square of that distance, without the exact root: for telling steps apart by length.
inline double SquaredMm(const measure::Sample& a, const measure::Sample& b, const measure::PhysicalSize& size)
{
    const double dx = (b.x - a.x) * size.MmPerPixelX(), dy = (b.y - a.y) * size.MmPerPixelY();
    return dx * dx + dy * dy;
}

template <typename Found>
void FindGaps(std::span<const measure::Sample> samples, const measure::PhysicalSize& size,
              std::vector<double>& scratch, Found&& found)
{
    if (samples.size() < 3) {
        return;  // a single step is its own median
    }
    const Medians medians = MediansOf(samples, size, scratch);
    // A step whose square is this far under the least gap's is none, without
    // the exact distance: the square's rounding is a few parts in 1e16.
    const double least = std::max(kGapStepFactor * medians.stepMm, kGapMinMm);
    const double surelyNone = least * least * (1 - 1e-9);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const measure::Sample& a = samples[i - 1];
        const measure::Sample& b = samples[i];
        if (b.tMs - a.tMs > kGapIntervalFactor * medians.intervalMs || SquaredMm(a, b, size) <= surelyNone) {
            continue;
        }
        const double mm = DistanceMm(a, b, size);
        if (mm > kGapStepFactor * medians.stepMm && mm > kGapMinMm) {
            const measure::Sample middle{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.tMs + b.tMs) / 2};
            found(SpotOf(middle, size));
        }
    }
}

}  // namespace health
