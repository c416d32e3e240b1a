/*
 * Measures one finished stroke. MeasureStroke converts the samples to millimetres, sorts the
 * stroke into tap, hold or trace by how far it strayed from its first point and how long it
 * lasted, and passes the figures to that kind's function to fill in. Taps and holds collect the
 * limits they exceed in `failed`, and Judge draws the verdict from that set, so it has to run
 * last.
 */
#include "measure/Stroke.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "measure/StrokeMath.h"
#include "measure/Trace.h"

namespace measure {

namespace {

bool NearEdge(PointMm p, const Screen& screen)
{
    return EdgeDistanceMm(p, screen) < kEdgeZoneMm;
}

void Judge(StrokeFigures& figures)
{
    figures.verdict = figures.failed.Empty() ? Verdict::Pass : Verdict::Fail;
}

void MeasureTap(std::span<const PointMm> mm, const Screen& screen, const Limits& limits, StrokeFigures& figures)
{
    const auto lines = pattern::ReferenceLines(screen.width, screen.height, screen.tolerancePerMille);
    const PointMm at = mm.front();
    // The first five lines are placed by x and the rest by y, so this pairing visits each crossing
    // once.
    for (int v = 0; v < 5; ++v) {
        for (int h = 5; h < pattern::kReferenceLineCount; ++h) {
            const double dx = at.x - lines[v].position * screen.size.MmPerPixelX();
            const double dy = at.y - lines[h].position * screen.size.MmPerPixelY();
            const double distance = std::hypot(dx, dy);
            // maxOffsetMm is read only once a crossing has set it; on a tie the earlier crossing
            // stays.
            if (distance <= kCrossingReachMm && (!figures.crossing || distance < *figures.maxOffsetMm)) {
                figures.crossing = Crossing{lines[v].position, lines[h].position};
                figures.dxMm = dx;
                figures.dyMm = dy;
                figures.maxOffsetMm = distance;
            }
        }
    }
    // A tap out of reach of the crossings skips Judge and keeps the verdict it came with.
    if (!figures.crossing) {
        return;
    }
    const Limit limit = NearEdge(at, screen) ? Limit::AccuracyEdge : Limit::Accuracy;
    if (*figures.maxOffsetMm > limits[limit]) {
        figures.failed.Add(limit);
    }
    Judge(figures);
}

void MeasureHold(std::span<const Sample> samples, std::span<const PointMm> mm, const Screen& screen,
                 const Limits& limits, StrokeFigures& figures)
{
    // `settled` is counted in samples but cuts `mm`, so the two must run in parallel. It may reach
    // the end, which leaves an empty span.
    std::size_t settled = 0;
    while (settled < samples.size() && samples[settled].tMs - samples.front().tMs < kJitterSettleMs) {
        ++settled;
    }
    figures.jitterMm = DiameterMm(mm.subspan(settled));
    const Limit limit = NearEdge(mm.front(), screen) ? Limit::JitterEdge : Limit::Jitter;
    if (*figures.jitterMm > limits[limit]) {
        figures.failed.Add(limit);
    }
    Judge(figures);
}

}  // namespace

int AimedLine(const StrokeFigures& figures)
{
    // Session uses the result as an array index once it is not negative.
    return figures.offPattern ? -1 : figures.lineIndex;
}

Verdict FreeVerdict(const StrokeFigures& figures)
{
    return figures.offPattern ? Verdict::None : figures.verdict;
}

StrokeFigures MeasureStroke(std::span<const Sample> samples, double endMs, const Screen& screen, const Limits& limits)
{
    StrokeFigures figures;
    if (samples.empty()) {
        return figures;
    }
    std::vector<PointMm> mm;
    ToMillimetres(samples, screen.size, mm);
    const bool still = MaxDistanceFrom(mm, mm.front()) <= kStillMm;
    // Duration runs to `endMs`, not to the last sample, so a contact that rests without reporting
    // still becomes a hold.
    if (still && endMs - samples.front().tMs < kHoldMs) {
        figures.kind = StrokeKind::Tap;
        MeasureTap(mm, screen, limits, figures);
    } else if (still) {
        figures.kind = StrokeKind::Hold;
        MeasureHold(samples, mm, screen, limits, figures);
    } else {
        figures.kind = StrokeKind::Trace;
        MeasureTrace(samples, mm, screen, limits, figures);
    }
    return figures;
}

}  // namespace measure
