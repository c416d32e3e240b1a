#include "health/Tracker.h"

#include <gtest/gtest.h>

#include "tests/unit/health/HealthFixture.h"

namespace {

using health_test::kPxPerMm;
using health_test::MovingRight;
using health_test::TenthMmScreen;

constexpr measure::ContactKey kFirst{3, 1};
constexpr measure::ContactKey kSecond{3, 2};

void Feed(health::Tracker& tracker, measure::ContactKey contact, const std::vector<measure::Sample>& samples)
{
    tracker.Down(contact, samples.front());
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        tracker.Move(contact, samples[i]);
    }
    tracker.Up(contact, samples.back());
}

TEST(HealthTracker, ContactLostAndFoundIsOneBreakAtTheLift)
{
    health::Tracker tracker(TenthMmScreen());
    const std::vector<measure::Sample> first = MovingRight(100);
    Feed(tracker, kFirst, first);
    std::vector<measure::Sample> second = MovingRight(100, first.back().tMs + 80);
    const float ahead = first.back().x + 4 * kPxPerMm - second.front().x;
    for (measure::Sample& s : second) {
        s.x += ahead;
    }
    Feed(tracker, kSecond, second);

    ASSERT_EQ(tracker.Breaks().Count(), 1u);
    const health::Event& lost = tracker.Breaks().Entries()[0];
    EXPECT_EQ(lost.contact, kFirst);
    EXPECT_NEAR(lost.at.xMm, 110, 1e-3);
    EXPECT_NEAR(lost.at.yMm, 50, 1e-3);
    EXPECT_DOUBLE_EQ(lost.at.tMs, 100);
    EXPECT_EQ(tracker.Gaps().Count(), 0u);
    EXPECT_EQ(tracker.Blips().Count(), 0u);
    EXPECT_GT(tracker.GetCoverage().TouchedCount(), 1);
}

TEST(HealthTracker, ListsKeepAThousandEntriesAndCountTheRestOverAHundredThousandStrokes)
{
    health::Tracker tracker(TenthMmScreen());
    for (int i = 0; i < 100000; ++i) {
        const double ms = i * 100.0;
        const measure::ContactKey contact{3, i};
        tracker.Down(contact, {static_cast<float>(i % 1920), 500, ms});
        tracker.Up(contact, {static_cast<float>(i % 1920), 500, ms + 5});
    }
    EXPECT_EQ(tracker.Blips().Entries().size(), health::kMaxEntries);
    EXPECT_EQ(tracker.Blips().LeftOut(), 100000u - health::kMaxEntries);
    EXPECT_EQ(tracker.Blips().Entries().back().contact, (measure::ContactKey{3, 999}));
}

TEST(HealthTracker, CheckCountsNoBlipsAndCutShortStrokesStillEnd)
{
    health::Tracker check(TenthMmScreen(), false);
    check.Down(kFirst, {10, 10, 0});
    check.Up(kFirst, {10, 10, 5});
    EXPECT_EQ(check.Blips().Count(), 0u);

    health::Tracker free(TenthMmScreen());
    free.Down(kFirst, {10, 10, 0});
    free.CutShort(kFirst, 5);
    free.Move(kFirst, {20, 10, 6});  // after its end: ignored
    EXPECT_EQ(free.Blips().Count(), 1u);
    EXPECT_EQ(free.GetCoverage().TouchedCount(), 1);
}

}  // namespace
