/*
 * Measures single strokes: how one ended, whether a later landing carries it on, whether it was a
 * mere touch, and its typical step and interval. Pixels are scaled to mm on each axis before a
 * length or angle is taken, so unequal pixel pitches do not skew them. A Lift from LiftOf is what
 * IsBreak later tests a landing against.
 */
#include "health/Rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace health {

namespace {

// Reorders the values and needs at least one. An even count gives the upper middle, never an
// average: 1, 2, 3, 4 gives 3.
double MedianOf(std::vector<double>& values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

Spot SpotOf(const measure::Sample& sample, const measure::PhysicalSize& size)
{
    return Spot{sample.tMs, sample.x, sample.y, sample.x * size.MmPerPixelX(), sample.y * size.MmPerPixelY()};
}

double DistanceMm(const measure::Sample& a, const measure::Sample& b, const measure::PhysicalSize& size)
{
    return std::hypot((b.x - a.x) * size.MmPerPixelX(), (b.y - a.y) * size.MmPerPixelY());
}

// The speed is taken from the last sample at least kBreakSpeedWindowMs before
// the lift, or the first sample, to the lift.
Lift LiftOf(std::span<const measure::Sample> samples, const measure::PhysicalSize& size)
{
    const measure::Sample& last = samples.back();
    Lift lift{SpotOf(last, size), std::nullopt, std::nullopt};
    std::size_t from = samples.size() - 1;
    // With samples at 0, 30, 60 and 90 ms this stops at 30, and the speed is taken over 60 ms.
    while (from > 0 && last.tMs - samples[from].tMs < kBreakSpeedWindowMs) {
        --from;
    }
    const measure::Sample& first = samples[from];
    const double ms = last.tMs - first.tMs;
    const double mm = DistanceMm(first, last, size);
    // A lone sample gives 0 ms and leaves here; the least speed also keeps mm above zero for the
    // divisions below.
    if (ms <= 0 || mm / ms * 1000.0 < kBreakMinSpeedMmPerS) {
        return lift;
    }
    lift.dirX = (last.x - first.x) * size.MmPerPixelX() / mm;
    lift.dirY = (last.y - first.y) * size.MmPerPixelY() / mm;
    return lift;
}

bool IsBreak(const Lift& lift, const measure::Sample& landing, const measure::PhysicalSize& size)
{
    const double ms = landing.tMs - lift.at.tMs;
    if (!lift.Moving() || ms < 0 || ms > kBreakRelandMs) {
        return false;
    }
    const double dx = landing.x * size.MmPerPixelX() - lift.at.xMm;
    const double dy = landing.y * size.MmPerPixelY() - lift.at.yMm;
    const double mm = std::hypot(dx, dy);
    if (mm > kBreakRelandMm) {
        return false;
    }
    // Returning here also keeps a zero mm out of the division below.
    if (mm <= kBreakSameSpotMm) {
        return true;
    }
    // The cosine of the angle between the two directions: going along x, a landing 3 mm ahead and
    // 4 mm aside gives 0.6, under cos 45° (about 0.707), so no break.
    const double along = (dx * *lift.dirX + dy * *lift.dirY) / mm;
    return along >= std::cos(kBreakAheadDegrees * std::numbers::pi / 180.0);
}

bool IsBlip(std::span<const measure::Sample> samples, double endMs)
{
    if (samples.empty() || samples.size() > 2) {
        return false;
    }
    // The lift's sample, if any, repeats the landing's place: no sample between.
    if (samples.size() == 2 && (samples[0].x != samples[1].x || samples[0].y != samples[1].y)) {
        return false;
    }
    return endMs - samples.front().tMs <= kBlipMs;
}

// The median step is the exact distance of the step whose square is the
// median square: ordering the squares orders the distances, and only one
// root is taken.
Medians MediansOf(std::span<const measure::Sample> samples, const measure::PhysicalSize& size,
                  std::vector<double>& scratch)
{
    scratch.clear();
    for (std::size_t i = 1; i < samples.size(); ++i) {
        scratch.push_back(SquaredMm(samples[i - 1], samples[i], size));
    }
    const double square = MedianOf(scratch);
    double step = 0;
    // MedianOf has shuffled scratch, so the step is found again from the samples. Exact equality
    // works because the median is one of these same squares, not an average.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (SquaredMm(samples[i - 1], samples[i], size) == square) {
            step = DistanceMm(samples[i - 1], samples[i], size);
            break;
        }
    }
    scratch.clear();
    for (std::size_t i = 1; i < samples.size(); ++i) {
        scratch.push_back(samples[i].tMs - samples[i - 1].tMs);
    }
    return Medians{step, MedianOf(scratch)};
}

}  // namespace health
