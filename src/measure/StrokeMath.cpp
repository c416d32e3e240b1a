#include "measure/StrokeMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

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

// Radix keys of 20 bits, sorted in two passes of 10: 1,024 buckets a pass
// keep the places being written within the cache and its table of pages,
// where 65,536 would not.
constexpr int kDigitBits = 10;
constexpr std::uint32_t kDigits = std::uint32_t{1} << kDigitBits;

// x as a key of 2 * kDigitBits bits from where the points start to where they
// end, in the same order as x (subtracting, scaling and truncating never swap
// two values; equal keys are sorted exactly afterwards).
struct RadixKey {
    double lo = 0;
    double scale = 0;

    explicit RadixKey(std::span<const PointMm> points)
    {
        if (points.empty()) {
            return;
        }
        const auto [least, most] =
            std::minmax_element(points.begin(), points.end(), [](PointMm a, PointMm b) { return a.x < b.x; });
        lo = least->x;
        if (most->x > lo) {
            scale = static_cast<double>(kDigits * kDigits - 1) / (most->x - lo);
        }
    }
    std::uint32_t operator()(PointMm p) const
    {
        return std::min(static_cast<std::uint32_t>((p.x - lo) * scale), kDigits * kDigits - 1);
    }
};

// The points by x, then y: a radix sort on RadixKey (a million samples of a
// long hold sort several times faster than by comparison), a pass whose digit
// every point shares left out; then each run of one key, a few points of
// nearly the same x, by x and y exactly.
std::unique_ptr<PointMm[]> SortedByX(std::span<const PointMm> points)
{
    const std::size_t n = points.size();
    // Each pass reads from `from` into the room `free`; `sorted` holds what it wrote.
    auto sorted = std::make_unique_for_overwrite<PointMm[]>(n);
    auto free = std::make_unique_for_overwrite<PointMm[]>(n);
    const PointMm* from = points.data();
    const RadixKey key(points);
    std::vector<std::size_t> count(2 * kDigits);
    for (const PointMm& p : points) {
        ++count[key(p) % kDigits];
        ++count[kDigits + key(p) / kDigits];
    }
    for (std::uint32_t pass = 0; pass < 2 && n > 1; ++pass) {
        const auto digits = std::span(count).subspan(pass * kDigits, kDigits);
        const auto digit = [&](PointMm p) { return (key(p) >> (pass * kDigitBits)) % kDigits; };
        if (digits[digit(from[0])] == n) {
            continue;
        }
        std::size_t at = 0;
        for (std::size_t& c : digits) {
            at += std::exchange(c, at);
        }
        for (std::size_t i = 0; i < n; ++i) {
            free[digits[digit(from[i])]++] = from[i];
        }
        from = free.get();
        sorted.swap(free);
    }
    if (from == points.data()) {
        std::copy(points.begin(), points.end(), sorted.get());
    }
    const auto byXY = [](PointMm a, PointMm b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    for (PointMm *run = sorted.get(), *last = sorted.get() + n; run != last;) {
        PointMm* end = std::find_if(run + 1, last, [&, k = key(*run)](PointMm p) { return key(p) != k; });
        if (end - run > 1) {
            std::sort(run, end, byXY);
        }
        run = end;
    }
    return sorted;
}

// The convex hull, counter-clockwise (monotone chain). It never holds more
// than the points and the first again, so its room is taken once, unfilled.
std::vector<PointMm> Hull(std::span<const PointMm> points)
{
    const std::unique_ptr<PointMm[]> kept = SortedByX(points);
    const std::span<const PointMm> sorted(kept.get(), points.size());
    std::vector<PointMm> hull;
    hull.reserve(sorted.size() + 1);
    for (const PointMm& p : sorted) {
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
            hull.pop_back();
        }
        hull.push_back(p);
    }
    const std::size_t lower = hull.size() + 1;
    for (std::size_t i = sorted.size() - 1; i-- > 0;) {
        while (hull.size() >= lower && Cross(hull[hull.size() - 2], hull.back(), sorted[i]) <= 0) {
            hull.pop_back();
        }
        hull.push_back(sorted[i]);
    }
    if (hull.size() > 1) {
        hull.pop_back();
    }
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
    const auto next = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
    double largest = 0;
    std::size_t far = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const PointMm a = hull[i], b = hull[next(i)];
        while (Cross(a, b, hull[next(far)]) > Cross(a, b, hull[far])) {
            far = next(far);
        }
        for (const std::size_t k : {far == 0 ? n - 1 : far - 1, far, next(far)}) {
            largest = std::max({largest, Squared(a, hull[k]), Squared(b, hull[k])});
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
