// The fit of a calibration: the affine map, by least squares, from where taps
// landed to where their targets are, and which tap the fit doubts.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "calibrate/Affine.h"

namespace calibrate {

// One tap: where its target is and where the contact landed, client pixels.
struct TapPair {
    Point target;
    Point landed;
};

// A tap is asked again when its residual exceeds kOutlierFactor times the
// median residual and kOutlierMm.
constexpr double kOutlierFactor = 3.0;
constexpr double kOutlierMm = 2.0;
// Taps whose landings spread less than this across their narrowest direction
// (root mean square) lie on one line, or on one spot, and determine no
// affine map, mm.
constexpr double kMinSpreadMm = 1.0;

// Why taps determine no affine map (calibrate/CalibrateTexts words it).
enum class FitProblem { kNone, kFewerThanThree, kOneSpot, kOneLine, kFolded };

struct Fit {
    std::optional<Affine> map;               // landed to target; nothing when refused
    FitProblem problem = FitProblem::kNone;  // why there is none
    std::vector<double> residualsMm;         // per tap, the fitted landing's distance from its target
};

// `mmPerPixel`: across and down, to judge spreads and residuals in mm.
Fit FitTaps(std::span<const TapPair> taps, Point mmPerPixel);

// The tap to ask again: the one with the largest residual, when it exceeds
// kOutlierFactor times the median and kOutlierMm; nothing otherwise.
std::optional<std::size_t> Outlier(std::span<const double> residualsMm);

// The distance between two points in mm.
double DistanceMm(Point a, Point b, Point mmPerPixel);

}  // namespace calibrate
