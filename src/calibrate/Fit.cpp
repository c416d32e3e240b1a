/*
 * Fits an affine map by least squares from where taps landed to where their targets are, and picks
 * out the tap that fits worst. FitTaps first measures the landings' scatter in mm and refuses sets
 * that are too few or too narrow, then solves x and y separately about the landings' centre in
 * pixels, and last records one residual per tap. Outlier works on those residuals, whose order is
 * that of the taps, so the index it returns also finds the tap.
 */
#include "calibrate/Fit.h"

#include <algorithm>
#include <cmath>

namespace calibrate {

namespace {

struct Spread {
    Point centre;
    double xx = 0, xy = 0, yy = 0;  // the landings' scatter about their centre, mm squared
};

// The centre stays in pixels because Solve needs it so; only the scatter is scaled to mm.
Spread SpreadOf(std::span<const TapPair> taps, Point mmPerPixel)
{
    Spread s;
    for (const TapPair& tap : taps) {
        s.centre.x += tap.landed.x / static_cast<double>(taps.size());
        s.centre.y += tap.landed.y / static_cast<double>(taps.size());
    }
    for (const TapPair& tap : taps) {
        const double dx = (tap.landed.x - s.centre.x) * mmPerPixel.x;
        const double dy = (tap.landed.y - s.centre.y) * mmPerPixel.y;
        s.xx += dx * dx;
        s.xy += dx * dy;
        s.yy += dy * dy;
    }
    return s;
}

// The root mean square spread across the narrowest direction: the smaller
// eigenvalue of the scatter, per tap.
double NarrowestMm(const Spread& s, std::size_t count)
{
    const double mean = (s.xx + s.yy) / 2;
    const double half = std::sqrt(((s.xx - s.yy) / 2) * ((s.xx - s.yy) / 2) + s.xy * s.xy);
    // Rounding can leave the smaller eigenvalue just below zero for taps on a line, and its square
    // root would be NaN.
    return std::sqrt(std::max(mean - half, 0.0) / static_cast<double>(count));
}

// Solves the normal equations of one output coordinate about the centre, in
// pixels: value = p x' + q y' + r with x', y' the landing less the centre.
std::array<double, 3> Solve(std::span<const TapPair> taps, Point centre, double Point::*coordinate)
{
    double xx = 0, xy = 0, yy = 0, xv = 0, yv = 0, sum = 0;
    for (const TapPair& tap : taps) {
        const double x = tap.landed.x - centre.x, y = tap.landed.y - centre.y, v = tap.target.*coordinate;
        xx += x * x;
        xy += x * y;
        yy += y * y;
        xv += x * v;
        yv += y * v;
        sum += v;
    }
    // Centred, the constant term separates from the two slopes.
    const double determinant = xx * yy - xy * xy;
    // Cramer's rule. The determinant is not zero here, since FitTaps calls this only after the
    // narrowest spread has reached kMinSpreadMm.
    const double p = (xv * yy - yv * xy) / determinant;
    const double q = (yv * xx - xv * xy) / determinant;
    return {p, q, sum / static_cast<double>(taps.size())};
}

}  // namespace

double DistanceMm(Point a, Point b, Point mmPerPixel)
{
    return std::hypot((a.x - b.x) * mmPerPixel.x, (a.y - b.y) * mmPerPixel.y);
}

Fit FitTaps(std::span<const TapPair> taps, Point mmPerPixel)
{
    Fit fit;
    if (taps.size() < 3) {
        fit.problem = FitProblem::kFewerThanThree;
        return fit;
    }
    const Spread spread = SpreadOf(taps, mmPerPixel);
    if (NarrowestMm(spread, taps.size()) < kMinSpreadMm) {
        // The total spread tells a spot from a line: landings at 0, 50 and 100 mm along a row have
        // a narrowest spread of 0 but a total of about 40.8 mm, so they are kOneLine.
        fit.problem = std::sqrt((spread.xx + spread.yy) / static_cast<double>(taps.size())) < kMinSpreadMm
                          ? FitProblem::kOneSpot
                          : FitProblem::kOneLine;
        return fit;
    }
    const auto [a, b, cx] = Solve(taps, spread.centre, &Point::x);
    const auto [d, e, cy] = Solve(taps, spread.centre, &Point::y);
    const Affine map{
        {a, b, cx - a * spread.centre.x - b * spread.centre.y, d, e, cy - d * spread.centre.x - e * spread.centre.y}};
    // Well spread landings can still give a singular map when the targets lie on one line.
    if (!Invert(map)) {
        fit.problem = FitProblem::kFolded;
        return fit;
    }
    fit.map = map;
    for (const TapPair& tap : taps) {
        fit.residualsMm.push_back(DistanceMm(map.Apply(tap.landed), tap.target, mmPerPixel));
    }
    return fit;
}

std::optional<std::size_t> Outlier(std::span<const double> residualsMm)
{
    if (residualsMm.empty()) {
        return std::nullopt;
    }
    std::vector<double> sorted(residualsMm.begin(), residualsMm.end());
    // Works on a copy, as reordering the residuals themselves would lose which tap each belongs
    // to. An even count takes the upper middle value.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const auto worst = std::max_element(residualsMm.begin(), residualsMm.end());
    // Residuals 0.2, 0.3, 0.4 and 2.5 have the median 0.4; 2.5 exceeds both 1.2 and 2.0, so index
    // 3 is returned.
    if (*worst > kOutlierFactor * median && *worst > kOutlierMm) {
        return static_cast<std::size_t>(worst - residualsMm.begin());
    }
    return std::nullopt;
}

}  // namespace calibrate
