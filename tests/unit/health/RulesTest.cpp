/*
 * Checks the rules that tell breaks, gaps and blips from ordinary strokes, mostly with pairs of
 * cases just inside and just outside each threshold. Strokes are synthetic and run to the right on
 * a screen of 0.1 mm pixels, so distances in millimetres become pixels by a factor of 10. LiftOf
 * summarises the end of a stroke, and IsBreak judges that summary against the next landing;
 * FindGaps and IsBlip work on a stroke's samples directly.
 */
#include "health/Rules.h"

#include <gtest/gtest.h>

#include "tests/unit/health/HealthFixture.h"

namespace {

using health_test::kPxPerMm;
using health_test::MovingRight;
using health_test::TenthMmScreen;

struct BreakCase {
    const char* name;
    double mmPerS;   // the lifted stroke's speed
    double laterMs;  // the landing after the lift
    double aheadMm;  // along the stroke's direction
    double asideMm;  // across it
    bool isBreak;
};

TEST(HealthRules, BreakNeedsAMovingLiftAndALandingSoonCloseAndAhead)
{
    // The thresholds bracketed here are 150 ms, 10 mm and 20 mm/s. The landing beside the lift is
    // only about 4.1 mm away, so its direction rules it out, not its distance.
    const BreakCase cases[] = {
        {"lost and found 80 ms later 4 mm ahead", 100, 80, 4, 0, true},
        {"landing 149 ms later", 100, 149, 4, 0, true},
        {"landing 151 ms later", 100, 151, 4, 0, false},
        {"landing 9.9 mm ahead", 100, 80, 9.9, 0, true},
        {"landing 10.1 mm ahead", 100, 80, 10.1, 0, false},
        {"lifted at 20.1 mm/s", 20.1, 80, 4, 0, true},
        {"lifted at 19.9 mm/s, as a tap is", 19.9, 80, 4, 0, false},
        {"landing behind the lift", 100, 80, -4, 0, false},
        {"landing beside the lift", 100, 80, 1, 4, false},
        {"landing on the lift", 100, 80, 0, 0, true},
        {"landing before the lift", 100, -1, 4, 0, false},
    };
    const measure::Screen screen = TenthMmScreen();
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<measure::Sample> stroke = MovingRight(c.mmPerS);
        const measure::Sample& lift = stroke.back();
        // The stroke moves along +x, so the distance ahead goes into x and the distance aside into
        // y. At 100 mm/s the lift is at 1100 px and 100 ms; a landing 4 mm ahead and 80 ms later
        // is at 1140 px and 180 ms.
        const measure::Sample landing{lift.x + static_cast<float>(c.aheadMm) * kPxPerMm,
                                      lift.y + static_cast<float>(c.asideMm) * kPxPerMm, lift.tMs + c.laterMs};
        EXPECT_EQ(health::IsBreak(health::LiftOf(stroke, screen.size), landing, screen.size), c.isBreak);
    }
}

TEST(HealthRules, LiftIsWhereTheStrokeEndedInPixelsAndMillimetres)
{
    const measure::Screen screen = TenthMmScreen();
    const health::Lift lift = health::LiftOf(MovingRight(100), screen.size);
    EXPECT_DOUBLE_EQ(lift.at.tMs, 100);
    EXPECT_NEAR(lift.at.xPx, 1100, 1e-3);
    EXPECT_NEAR(lift.at.xMm, 110, 1e-3);
    EXPECT_NEAR(lift.at.yMm, 50, 1e-3);
    // Has to hold before the direction is read, since dirX is dereferenced below.
    ASSERT_TRUE(lift.Moving());
    EXPECT_NEAR(*lift.dirX, 1, 1e-9);
}

// Steps of `stepMm` every 10 ms, one of which jumps `jumpMm` in `jumpMs`.
std::vector<measure::Sample> StrokeWithJump(double stepMm, double jumpMm, double jumpMs)
{
    std::vector<measure::Sample> samples;
    double mm = 10, ms = 0;
    for (int i = 0; i < 21; ++i) {
        samples.push_back(measure::Sample{static_cast<float>(mm * kPxPerMm), 500.0f, ms});
        // The jump follows sample 10, so it lies between samples 10 and 11. The other 19 of the 20
        // intervals are regular, which keeps the median distance and time at stepMm and 10 ms.
        mm += i == 10 ? jumpMm : stepMm;
        ms += i == 10 ? jumpMs : 10.0;
    }
    return samples;
}

struct GapCase {
    const char* name;
    double stepMm;
    double jumpMm;
    double jumpMs;
    int gaps;
};

TEST(HealthRules, GapIsADistanceWithoutTheTimeToCoverIt)
{
    // A gap must exceed both 5 mm and four median steps. With 1 mm steps the 5 mm decides; with 2
    // mm steps the bound is 8 mm, so 7.9 is no gap although it is over 5.
    const GapCase cases[] = {
        {"30 mm in one sample", 1, 30, 10, 1},
        {"just at 5 mm", 1, 5.0, 10, 0},
        {"just past 5 mm", 1, 5.1, 10, 1},
        {"at 1.5 times the median interval", 1, 30, 15, 1},
        {"past 1.5 times the median interval: the panel paused", 1, 30, 16, 0},
        {"under four median steps", 2, 7.9, 10, 0},
        {"at four median steps", 2, 8.0, 10, 0},
        {"past four median steps", 2, 8.1, 10, 1},
        {"an even stroke", 1, 1, 10, 0},
    };
    const measure::Screen screen = TenthMmScreen();
    std::vector<double> scratch;
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<health::Spot> found;
        health::FindGaps(StrokeWithJump(c.stepMm, c.jumpMm, c.jumpMs), screen.size, scratch,
                         [&](const health::Spot& at) { found.push_back(at); });
        ASSERT_EQ(static_cast<int>(found.size()), c.gaps);
        if (c.gaps == 1) {
            // For 1 mm steps and a 30 mm jump, sample 10 is at 20 mm and 100 ms, so the gap is
            // placed at 35 mm and 105 ms.
            EXPECT_NEAR(found[0].xMm, 10 + 10 * c.stepMm + c.jumpMm / 2, 1e-3);  // between the two samples
            EXPECT_NEAR(found[0].tMs, 100 + c.jumpMs / 2, 1e-9);
        }
    }
}

struct BlipCase {
    const char* name;
    std::vector<measure::Sample> samples;
    double endMs;
    bool isBlip;
};

TEST(HealthRules, BlipLandsAndLiftsAtOnceWithNothingBetween)
{
    // The end time is given separately because a stroke cut short has no lifting sample: its one
    // sample is at 100 and it ends at 110, within the 20 ms allowed. The last two cases are just
    // as brief and fail for their extra sample or their movement.
    const BlipCase cases[] = {
        {"lifted after 19.9 ms", {{10, 10, 100}, {10, 10, 119.9}}, 119.9, true},
        {"lifted after 20.1 ms", {{10, 10, 100}, {10, 10, 120.1}}, 120.1, false},
        {"cut short with its one sample", {{10, 10, 100}}, 110, true},
        {"a sample between", {{10, 10, 100}, {11, 10, 105}, {11, 10, 110}}, 110, false},
        {"lifted elsewhere", {{10, 10, 100}, {30, 10, 110}}, 110, false},
    };
    for (const BlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(health::IsBlip(c.samples, c.endMs), c.isBlip);
    }
}

}  // namespace
