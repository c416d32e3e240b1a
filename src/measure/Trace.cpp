// A trace's figures: the line it follows, its distance from that line over
// the middle 80 % of its path, how straight it is and how often it reported.
#include "measure/Trace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "measure/StrokeMath.h"

namespace measure {

namespace {

using pattern::Axis;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The axis of lines the trimmed path runs along: its chord within
// kDirectionDegrees of that direction.
std::optional<Axis> Direction(std::span<const PointMm> kept)
{
    const double dx = std::abs(kept.back().x - kept.front().x);
    const double dy = std::abs(kept.back().y - kept.front().y);
    if (dx == 0 && dy == 0) {
        return std::nullopt;
    }
    if (Degrees(std::atan2(dx, dy)) <= kDirectionDegrees) {
        return Axis::Vertical;
    }
    if (Degrees(std::atan2(dy, dx)) <= kDirectionDegrees) {
        return Axis::Horizontal;
    }
    return std::nullopt;
}

// The coordinate across a line of that axis (x for a vertical line), and along it.
double Across(PointMm p, Axis axis)
{
    return axis == Axis::Vertical ? p.x : p.y;
}

double Along(PointMm p, Axis axis)
{
    return axis == Axis::Vertical ? p.y : p.x;
}

double MmPerPixelAcross(const Screen& screen, Axis axis)
{
    return axis == Axis::Vertical ? screen.size.MmPerPixelX() : screen.size.MmPerPixelY();
}

// The index of the line the trace follows: of the lines of its direction, the
// nearest to the trimmed samples' mean, if the whole stroke runs along it far enough.
std::optional<int> Target(std::span<const PointMm> mm, std::span<const PointMm> kept, const Screen& screen,
                          const std::array<pattern::ReferenceLine, pattern::kReferenceLineCount>& lines)
{
    const std::optional<Axis> axis = Direction(kept);
    if (!axis) {
        return std::nullopt;
    }
    const auto [low, high] = std::minmax_element(
        mm.begin(), mm.end(), [&](PointMm a, PointMm b) { return Along(a, *axis) < Along(b, *axis); });
    if (Along(*high, *axis) - Along(*low, *axis) < kMinRunMm) {
        return std::nullopt;
    }
    double mean = 0;
    for (const PointMm& p : kept) {
        mean += Across(p, *axis);
    }
    mean /= static_cast<double>(kept.size());
    std::optional<int> nearest;
    double nearestMm = 0;
    for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
        const double distance = std::abs(lines[i].position * MmPerPixelAcross(screen, *axis) - mean);
        if (lines[i].axis == *axis && (!nearest || distance < nearestMm)) {
            nearest = i;
            nearestMm = distance;
        }
    }
    return nearest;
}

// Largest, mean and RMS distance from the line, each sample against the
// accuracy limit that holds where it lies.
void Offsets(std::span<const PointMm> kept, const pattern::ReferenceLine& line, const Screen& screen,
             const Limits& limits, StrokeFigures& figures)
{
    const double lineMm = line.position * MmPerPixelAcross(screen, line.axis);
    double largest = 0, sum = 0, squares = 0;
    for (const PointMm& p : kept) {
        const double offset = Across(p, line.axis) - lineMm;
        largest = std::max(largest, std::abs(offset));
        sum += offset;
        squares += offset * offset;
        const Limit limit = EdgeDistanceMm(p, screen) < kEdgeZoneMm ? Limit::AccuracyEdge : Limit::Accuracy;
        if (std::abs(offset) > limits[limit]) {
            figures.failed.Add(limit);
        }
    }
    const double n = static_cast<double>(kept.size());
    figures.maxOffsetMm = largest;
    figures.meanOffsetMm = sum / n;
    figures.rmsOffsetMm = std::sqrt(squares / n);
}

// The share of samples whose pixel lies between the band's yellow lines, those included.
double InsideBand(std::span<const Sample> kept, const pattern::ReferenceLine& line)
{
    std::size_t inside = 0;
    for (const Sample& s : kept) {
        const double pixel = std::floor(line.axis == Axis::Vertical ? s.x : s.y);
        inside += pixel >= line.bandLow && pixel <= line.bandHigh ? 1 : 0;
    }
    return static_cast<double>(inside) / static_cast<double>(kept.size());
}

}  // namespace

void MeasureTrace(std::span<const Sample> samples, std::span<const PointMm> mm, const Screen& screen,
                  const Limits& limits, StrokeFigures& figures)
{
    figures.reportRateHz = ReportRateHz(samples);
    const IndexRange range = TrimByPathLength(mm, kTrimFraction);
    const std::size_t count = range.last - range.first + 1;
    const std::span<const PointMm> kept = mm.subspan(range.first, count);
    const auto lines = pattern::ReferenceLines(screen.width, screen.height, screen.tolerancePerMille);
    const std::optional<int> target = Target(mm, kept, screen, lines);
    if (!target) {
        return;
    }
    figures.lineIndex = *target;
    figures.line = lines[static_cast<std::size_t>(*target)];
    Offsets(kept, *figures.line, screen, limits, figures);
    figures.offPattern = std::abs(*figures.meanOffsetMm) > limits.reachMm;
    figures.linearityMm = LinearityMm(kept);
    figures.insideBand = InsideBand(samples.subspan(range.first, count), *figures.line);
    if (*figures.linearityMm > limits[Limit::Linearity]) {
        figures.failed.Add(Limit::Linearity);
    }
    if (!ReportRateMeets(samples, screen.timestampResolutionMs, limits[Limit::ReportRate])) {
        figures.failed.Add(Limit::ReportRate);
    }
    if (*figures.insideBand < limits[Limit::Band]) {
        figures.failed.Add(Limit::Band);
    }
    figures.verdict = figures.failed.Empty() ? Verdict::Pass : Verdict::Fail;
}

}  // namespace measure
