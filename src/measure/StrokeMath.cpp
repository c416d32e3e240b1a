#include "measure/StrokeMath.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <cmath>
#include <limits>

namespace measure {

namespace {

// The largest residual of the least-squares line v = a + b u over the points,
// where u and v pick the coordinates; nothing when u does not vary.
template <typename U, typename V>
std::optional<double> FitResidual(std::span<const PointMm> points, U u, V v)
{
    const double n = static_cast<double>(points.size());
    double meanU = 0, meanV = 0;
    for (const PointMm& p : points) {
        meanU += u(p);
        meanV += v(p);
    }
    meanU /= n;
    meanV /= n;
    double suu = 0, suv = 0;
    for (const PointMm& p : points) {
        suu += (u(p) - meanU) * (u(p) - meanU);
        suv += (u(p) - meanU) * (v(p) - meanV);
    }
    // Spread below a micrometre squared per point is no spread.
    if (suu <= 1e-12 * n) {
        return std::nullopt;
    }
    const double slope = suv / suu;
    double largest = 0;
    for (const PointMm& p : points) {
        largest = std::max(largest, std::abs(v(p) - (meanV + slope * (u(p) - meanU))));
    }
    return largest;
}

// Distances here are a few hundred mm at most, so the plain formula is exact
// enough and several times cheaper than std::hypot.
double Squared(PointMm a, PointMm b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

double Distance(PointMm a, PointMm b)
{
    return std::sqrt(Squared(a, b));
}

double Cross(PointMm o, PointMm a, PointMm b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A double's bits as an unsigned key in the same order.
std::uint64_t OrderKey(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The points by x, then y: a radix sort on x in four passes of 16 bits (a
// million samples of a long hold sort several times faster than by
// comparison), then each run of one x by y.
std::vector<PointMm> SortedByX(std::span<const PointMm> points)
{
    std::vector<PointMm> sorted(points.begin(), points.end()), other(points.size());
    std::vector<std::size_t> count(std::size_t{1} << 16);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(count.begin(), count.end(), 0);
        for (const PointMm& p : sorted) {
            ++count[(OrderKey(p.x) >> shift) & 0xffff];
        }
        std::size_t at = 0;
        for (std::size_t& c : count) {
            at += std::exchange(c, at);
        }
        for (const PointMm& p : sorted) {
            other[count[(OrderKey(p.x) >> shift) & 0xffff]++] = p;
        }
        sorted.swap(other);
    }
    const auto byY = [](PointMm a, PointMm b) { return a.y < b.y; };
    for (auto run = sorted.begin(); run != sorted.end();) {
        const auto end = std::find_if(run, sorted.end(), [x = run->x](PointMm p) { return p.x != x; });
        std::sort(run, end, byY);
        run = end;
    }
    return sorted;
}

// The convex hull, counter-clockwise (monotone chain).
std::vector<PointMm> Hull(std::span<const PointMm> points)
{
    std::vector<PointMm> sorted = SortedByX(points);
    std::vector<PointMm> hull(2 * sorted.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) {
            --k;
        }
        hull[k++] = sorted[i];
    }
    for (std::size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) {
            --k;
        }
        hull[k++] = sorted[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

void ToMillimetres(std::span<const Sample> samples, const PhysicalSize& size, std::vector<PointMm>& out)
{
    out.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = PointMm{samples[i].x * size.MmPerPixelX(), samples[i].y * size.MmPerPixelY()};
    }
}

double MaxDistanceFrom(std::span<const PointMm> points, PointMm from)
{
    double largest = 0;
    for (const PointMm& p : points) {
        largest = std::max(largest, Squared(p, from));
    }
    return std::sqrt(largest);
}

IndexRange TrimByPathLength(std::span<const PointMm> points, double fraction)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += Distance(points[i], points[i - 1]);
    }
    const double from = length * fraction, to = length * (1 - fraction);
    IndexRange range{points.size(), 0};
    double along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            along += Distance(points[i], points[i - 1]);
        }
        if (along >= from && along <= to) {
            range.first = std::min(range.first, i);
            range.last = i;
        }
    }
    if (range.first > range.last) {
        return IndexRange{0, points.empty() ? 0 : points.size() - 1};
    }
    return range;
}

double LinearityMm(std::span<const PointMm> points)
{
    if (points.size() < 2) {
        return 0;
    }
    const auto x = [](const PointMm& p) { return p.x; };
    const auto y = [](const PointMm& p) { return p.y; };
    const std::optional<double> xOnY = FitResidual(points, y, x);
    const std::optional<double> yOnX = FitResidual(points, x, y);
    if (xOnY && yOnX) {
        return std::min(*xOnY, *yOnX);
    }
    return xOnY ? *xOnY : (yOnX ? *yOnX : 0.0);
}

// Rotating calipers over the hull: for each edge, the vertex farthest from
// its line moves only forwards around the hull, so every antipodal pair is
// met in one turn. Each pair's distance is the same sum as every pair's would
// give, and the neighbours of the farthest vertex are measured too, so that a
// rounding of the areas near a tie cannot hide the widest pair.
double DiameterMm(std::span<const PointMm> points)
{
    if (points.size() < 2) {
        return 0;
    }
    const std::vector<PointMm> hull = Hull(points);
    const std::size_t n = hull.size();
    if (n < 3) {
        return std::sqrt(Squared(hull.front(), hull.back()));
    }
    double largest = 0;
    std::size_t far = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const PointMm a = hull[i], b = hull[(i + 1) % n];
        while (Cross(a, b, hull[(far + 1) % n]) > Cross(a, b, hull[far])) {
            far = (far + 1) % n;
        }
        for (const std::size_t k : {far + n - 1, far, far + 1}) {
            largest = std::max({largest, Squared(a, hull[k % n]), Squared(b, hull[k % n])});
        }
    }
    return std::sqrt(largest);
}

double EdgeDistanceMm(PointMm p, const Screen& screen)
{
    const double right = (screen.width - 1) * screen.size.MmPerPixelX() - p.x;
    const double bottom = (screen.height - 1) * screen.size.MmPerPixelY() - p.y;
    return std::min(std::min(p.x, p.y), std::min(right, bottom));
}

namespace {

// How many samples moved (a position unlike the one before) and the ms from
// the first of them to the last.
struct MovedSpan {
    std::size_t moved = 0;
    double spanMs = 0;
};

MovedSpan SpanOfMoved(std::span<const Sample> samples)
{
    std::size_t moved = 0;
    double firstMs = 0, lastMs = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].x == samples[i - 1].x && samples[i].y == samples[i - 1].y) {
            continue;
        }
        if (moved == 0) {
            firstMs = samples[i].tMs;
        }
        lastMs = samples[i].tMs;
        ++moved;
    }
    return MovedSpan{moved, lastMs - firstMs};
}

}  // namespace

std::optional<double> ReportRateHz(std::span<const Sample> samples)
{
    const MovedSpan span = SpanOfMoved(samples);
    if (span.moved < 2 || !(span.spanMs > 0)) {
        return std::nullopt;
    }
    const double meanIntervalMs = span.spanMs / static_cast<double>(span.moved - 1);
    return 1000.0 / meanIntervalMs;
}

bool ReportRateMeets(std::span<const Sample> samples, double resolutionMs, double limitHz)
{
    const MovedSpan span = SpanOfMoved(samples);
    if (span.moved < 2 || !(span.spanMs > 0)) {
        return true;
    }
    const double shortestMs = span.spanMs - resolutionMs;
    return !(shortestMs > 0) || 1000.0 * static_cast<double>(span.moved - 1) >= limitHz * shortestMs;
}

}  // namespace measure
