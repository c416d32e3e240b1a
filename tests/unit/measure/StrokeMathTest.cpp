// The geometry under the figures, on small cases whose answers are known and
// on random point sets against brute force.
#include <gtest/gtest.h>

#include <random>

#include "measure/StrokeMath.h"

using measure::PointMm;

TEST(StrokeMath, TrimKeepsTheMiddleEightyPercentOfThePath)
{
    // Eleven points 1 mm apart, then a hundred at the last one: the path is
    // 10 mm whatever the repeats, and 1..9 mm of it is kept, repeats included.
    std::vector<PointMm> points;
    for (int i = 0; i <= 10; ++i) {
        points.push_back(PointMm{static_cast<double>(i), 0});
    }
    const measure::IndexRange range = measure::TrimByPathLength(points, 0.1);
    EXPECT_EQ(range.first, 1u);
    EXPECT_EQ(range.last, 9u);
    const std::vector<PointMm> still(5, PointMm{3, 4});
    const measure::IndexRange all = measure::TrimByPathLength(still, 0.1);
    EXPECT_EQ(all.first, 0u);
    EXPECT_EQ(all.last, 4u);
}

TEST(StrokeMath, LinearityIsTheLargestResidualOfTheBetterFit)
{
    // On x = 2 + 0.1 y with one point 0.5 mm off across: about 0.5 mm, from
    // the x-on-y fit (y on x would be far worse for so steep a line).
    std::vector<PointMm> points;
    for (int i = 0; i < 101; ++i) {
        points.push_back(PointMm{2 + 0.1 * i, static_cast<double>(i)});
    }
    EXPECT_NEAR(measure::LinearityMm(points), 0, 1e-9);
    points[50].x += 0.5;
    EXPECT_NEAR(measure::LinearityMm(points), 0.5 * (1 - 1.0 / 101), 1e-3);
    // A vertical run: y on x cannot be fitted, x on y can.
    EXPECT_NEAR(measure::LinearityMm(std::vector<PointMm>{{1, 0}, {1, 5}, {1, 9}}), 0, 1e-12);
    EXPECT_EQ(measure::LinearityMm(std::vector<PointMm>{{1, 1}, {1, 1}}), 0);
}

TEST(StrokeMath, DiameterAsEveryPairFindsIt)
{
    std::mt19937 random(3);
    std::normal_distribution<double> spread(0, 0.3);
    for (int n : {1, 2, 3, 7, 50, 500}) {
        SCOPED_TRACE(n);
        std::vector<PointMm> points;
        for (int i = 0; i < n; ++i) {
            // Rounded to a grid, so that repeated and collinear points turn up.
            points.push_back(PointMm{std::round(spread(random) * 20) / 20, std::round(spread(random) * 20) / 20});
        }
        double widest = 0;
        for (const PointMm& a : points) {
            for (const PointMm& b : points) {
                widest = std::max(widest, std::hypot(a.x - b.x, a.y - b.y));
            }
        }
        EXPECT_NEAR(measure::DiameterMm(points), widest, 1e-12);
    }
}

// Every pair, with the sum the measuring uses, so that the two agree to the bit.
double WidestPair(const std::vector<PointMm>& points)
{
    double widest = 0;
    for (const PointMm& a : points) {
        for (const PointMm& b : points) {
            widest = std::max(widest, (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
        }
    }
    return std::sqrt(widest);
}

// Point sets of the shapes a hold leaves: a cloud, a ring (every point on the
// hull), a line, one spot again and again, two points, and a ring with its
// points repeated and a line through it.
std::vector<PointMm> Shape(int shape, int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<PointMm> points;
    for (int i = 0; i < n; ++i) {
        const double angle = 6.283185307179586 * unit(random), along = unit(random) * 2 - 1;
        switch (shape) {
        case 0: points.push_back({200 + unit(random), 100 + unit(random)}); break;
        case 1: points.push_back({200 + 0.7 * std::cos(angle), 100 + 0.7 * std::sin(angle)}); break;
        case 2: points.push_back({200 + along * 0.3, 100 + along * 0.6}); break;
        case 3: points.push_back({200.25, 100.5}); break;
        case 4: points.push_back(i % 2 == 0 ? PointMm{200.25, 100.5} : PointMm{201, 99}); break;
        default:
            points.push_back({200 + std::cos(angle), 100 + std::sin(angle)});
            points.push_back(points.back());
            points.push_back({200 + along, 100});
        }
    }
    return points;
}

TEST(StrokeMath, DiameterIsEveryPairsAnswerToTheBit)
{
    std::mt19937 random(11);
    for (int shape = 0; shape < 6; ++shape) {
        for (int n : {2, 3, 4, 5, 9, 64, 1000}) {
            for (int round = 0; round < 20; ++round) {
                SCOPED_TRACE(testing::Message() << "shape " << shape << ", " << n << " points, round " << round);
                const std::vector<PointMm> points = Shape(shape, n, random);
                ASSERT_EQ(measure::DiameterMm(points), WidestPair(points));
            }
        }
    }
}

TEST(StrokeMath, ReportRateCountsOnlySamplesThatMoved)
{
    using measure::Sample;
    // Moves every 10 ms with a still report between each: 100 Hz.
    std::vector<Sample> s;
    for (int i = 0; i < 20; ++i) {
        s.push_back(Sample{static_cast<float>(i), 0, i * 10.0});
        s.push_back(Sample{static_cast<float>(i), 0, i * 10.0 + 5});
    }
    EXPECT_NEAR(*measure::ReportRateHz(s), 100, 1e-9);
    EXPECT_FALSE(measure::ReportRateHz(std::vector<Sample>{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}));
    EXPECT_FALSE(measure::ReportRateHz(std::vector<Sample>{{0, 0, 0}, {1, 0, 5}}));
}
