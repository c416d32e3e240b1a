// The geometry under the stroke figures, on points in millimetres.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "measure/Stroke.h"

namespace measure {

struct PointMm {
    double x;  // mm from the left edge of the client area
    double y;  // mm from its top edge
};

// The samples' positions in mm, into `out` (reused, so a caller can keep its capacity).
void ToMillimetres(std::span<const Sample> samples, const PhysicalSize& size, std::vector<PointMm>& out);

// The largest distance from `from` to any point, mm.
double MaxDistanceFrom(std::span<const PointMm> points, PointMm from);

// The points from 10 % of the path's length to 90 % of it (both inclusive), as
// [first, last] indices; all of them when the path has no length.
struct IndexRange {
    std::size_t first;
    std::size_t last;
};
IndexRange TrimByPathLength(std::span<const PointMm> points, double fraction);

// The largest residual of a least-squares line, the better of x on y and y on x;
// 0 for fewer than two distinct points.
double LinearityMm(std::span<const PointMm> points);

// The largest distance between any two points, mm.
double DiameterMm(std::span<const PointMm> points);

// 1 / the mean interval between samples that moved (a position unlike the one
// before); nothing when fewer than two moved or no time passed between them.
std::optional<double> ReportRateHz(std::span<const Sample> samples);

// Whether the samples that moved report at `limitHz` or more, as far as a clock
// in steps of `resolutionMs` can tell: n samples stamped over T ms may have
// spanned as little as T - r, so they pass when 1000 (n - 1) / (T - r) reaches
// the limit (and always when T is no more than r). A panel at exactly the
// limit then passes however its samples fall on the clock's ticks. True when
// the rate cannot be measured (see ReportRateHz).
bool ReportRateMeets(std::span<const Sample> samples, double resolutionMs, double limitHz);

// How far a point is from the nearest edge of the client area, mm; the first
// and last pixels of a row or column lie on the edge.
double EdgeDistanceMm(PointMm p, const Screen& screen);

}  // namespace measure
