/*
 * Strokes are fed into a measuring session that has a health tracker watching it, and the tests
 * then read what the tracker made of them: breaks, gaps, blips and touched cells. Samples enter
 * through the session's Down, Move, Up and CutShort, and the tests never hand a stroke to the
 * tracker directly. A contact has to go down before its moves count, and times run forward from
 * one stroke to the next.
 */
#include "health/Tracker.h"

#include <gtest/gtest.h>

#include "tests/unit/health/HealthFixture.h"

namespace {

using health_test::kPxPerMm;
using health_test::MovingRight;
using health_test::TenthMmScreen;

constexpr measure::ContactKey kFirst{3, 1};
constexpr measure::ContactKey kSecond{3, 2};

// A session the tracker watches, as the window's is.
struct Watched {
    // Declared before the session, so it is built first and destroyed last: the session is given
    // its address and must not outlive it.
    health::Tracker tracker;
    measure::Session session;

    explicit Watched(const measure::Screen& screen, bool countBlips = true)
        : tracker(screen, countBlips), session(screen)
    {
        session.Watch(&tracker);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    void Down(measure::ContactKey contact, measure::Sample sample) { session.Down(contact, true, "touch 3", sample); }
};

// The first sample lands, the last lifts and those between move. It needs at least one sample; a
// single one would both land and lift.
void Feed(Watched& watched, measure::ContactKey contact, const std::vector<measure::Sample>& samples)
{
    watched.Down(contact, samples.front());
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        watched.session.Move(contact, samples[i]);
    }
    watched.session.Up(contact, samples.back());
}

TEST(HealthTracker, ContactLostAndFoundIsOneBreakAtTheLift)
{
    Watched watched(TenthMmScreen());
    const health::Tracker& tracker = watched.tracker;
    const std::vector<measure::Sample> first = MovingRight(100);
    Feed(watched, kFirst, first);
    // The second contact lands 80 ms after the first lifts and, once shifted, 4 mm further right,
    // so the two read as one movement that was interrupted.
    std::vector<measure::Sample> second = MovingRight(100, first.back().tMs + 80);
    const float ahead = first.back().x + 4 * kPxPerMm - second.front().x;
    for (measure::Sample& s : second) {
        s.x += ahead;
    }
    Feed(watched, kSecond, second);

    ASSERT_EQ(tracker.Breaks().Count(), 1u);
    const health::Event& lost = tracker.Breaks().Entries()[0];
    EXPECT_EQ(lost.contact, kFirst);
    // The place and time are the lift's, 110 mm at 100 ms, not those of the landing 4 mm and 80 ms
    // later.
    EXPECT_NEAR(lost.at.xMm, 110, 1e-3);
    EXPECT_NEAR(lost.at.yMm, 50, 1e-3);
    EXPECT_DOUBLE_EQ(lost.at.tMs, 100);
    EXPECT_EQ(tracker.Gaps().Count(), 0u);
    EXPECT_EQ(tracker.Blips().Count(), 0u);
    EXPECT_GT(tracker.GetCoverage().TouchedCount(), 1);
}

TEST(HealthTracker, ListsKeepAThousandEntriesAndCountTheRestOverAHundredThousandStrokes)
{
    Watched watched(TenthMmScreen());
    const health::Tracker& tracker = watched.tracker;
    for (int i = 0; i < 100000; ++i) {
        const double ms = i * 100.0;
        const measure::ContactKey contact{3, i};
        watched.Down(contact, {static_cast<float>(i % 1920), 500, ms});
        watched.session.Up(contact, {static_cast<float>(i % 1920), 500, ms + 5});
    }
    EXPECT_EQ(tracker.Blips().Entries().size(), health::kMaxEntries);
    EXPECT_EQ(tracker.Blips().LeftOut(), 100000u - health::kMaxEntries);
    // A full list turns new entries away and keeps the old: ids 0 to 999 stay, and the other
    // 99,000 are only counted.
    EXPECT_EQ(tracker.Blips().Entries().back().contact, (measure::ContactKey{3, 999}));
}

TEST(HealthTracker, CheckCountsNoBlipsAndCutShortStrokesStillEnd)
{
    Watched check(TenthMmScreen(), false);
    check.Down(kFirst, {10, 10, 0});
    check.session.Up(kFirst, {10, 10, 5});
    EXPECT_EQ(check.tracker.Blips().Count(), 0u);

    Watched free(TenthMmScreen());
    free.Down(kFirst, {10, 10, 0});
    free.session.CutShort(kFirst, 5);
    free.session.Move(kFirst, {20, 10, 6});  // after its end: ignored
    EXPECT_EQ(free.tracker.Blips().Count(), 1u);
    EXPECT_EQ(free.tracker.GetCoverage().TouchedCount(), 1);
}

// The health judges every sample the session measures, not only those it
// keeps: a stroke past its own cap still lands its last sample in the
// coverage, and once the session keeps no more samples a jump is still a gap.
TEST(HealthTracker, JudgesWhatTheSessionMeasuresPastWhatItKeeps)
{
    Watched watched(TenthMmScreen());
    const health::Coverage& coverage = watched.tracker.GetCoverage();
    watched.Down(kFirst, {0, 0, 0});
    // With the landing this makes exactly the cap's number of samples, so the lift is the first
    // one past it.
    for (std::size_t i = 1; i < measure::kKeptSampleCap; ++i) {
        watched.session.Move(kFirst, {0, 0, static_cast<double>(i)});
    }
    watched.session.Up(kFirst, {1919, 1079, static_cast<double>(measure::kKeptSampleCap)});
    EXPECT_TRUE(coverage.Touched(coverage.Columns() - 1, coverage.Rows() - 1)) << "the sample past the stroke's cap";

    const double t = 2.0 * measure::kKeptSampleCap;
    // Steps of 3 px with one jump from 106 to 406, whose midpoint, 256, is where the gap is
    // placed.
    Feed(watched, kSecond, {{100, 500, t}, {103, 500, t + 10}, {106, 500, t + 20}, {406, 500, t + 30},
                            {409, 500, t + 40}, {412, 500, t + 50}});
    ASSERT_EQ(watched.session.Strokes().size(), 2u);
    EXPECT_TRUE(watched.session.Strokes()[1].samples.empty()) << "the session kept none of its samples";
    ASSERT_EQ(watched.tracker.Gaps().Count(), 1u);
    EXPECT_NEAR(watched.tracker.Gaps().Entries()[0].at.xPx, 256, 1e-3);
}

}  // namespace
