// Strokes measured by the module and by the slow oracle in StrokeOracle.h,
// over a table of synthetic strokes; the figures that can be stated outright
// (an offset put in on purpose, a hold's wobble) are checked against that too.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "measure/Stroke.h"
#include "tests/unit/measure/StrokeOracle.h"

using measure::Sample;
using measure::StrokeKind;

namespace {

// Builds synthetic strokes on a few panels and checks what MeasureStroke makes of them. Each table
// entry pairs a panel and samples with the expected kind and failed limits; the first test runs it
// through both the module and the oracle, compares figure by figure, then checks the table's own
// expectations and any figure known in advance. The later tests call the module alone, for what
// the oracle's fixed limits don't cover: the borders between kinds, changed limits, and report
// rates read from a clock of whole milliseconds. Strokes start at 1000 ms or a fraction later, so
// durations are counted from there.
struct Panel {
    int w, h, tolerance;
    double mmW, mmH;  // 0 for unknown
};
const Panel kDesk{1920, 1080, 10, 527, 296};  // 0.2745 x 0.2741 mm per pixel
const Panel kSmall{800, 480, 10, 154, 86};    // 0.1925 x 0.1792 mm per pixel
const Panel kUnknown{1920, 1080, 5, 0, 0};    // 96 pixels per inch
const Panel kTiny{300, 200, 10, 40, 26.7};    // 0.1333 x 0.1335 mm per pixel: crossings 9 mm apart

measure::Screen ScreenOf(const Panel& p)
{
    return measure::Screen{p.w, p.h, p.tolerance, measure::PhysicalSize::FromMillimetres({p.mmW, p.mmH}, p.w, p.h)};
}

// `count` samples evenly from (x0, y0) to (x1, y1), `dtMs` apart from 1 s on.
std::vector<Sample> Path(double x0, double y0, double x1, double y1, int count, double dtMs)
{
    std::vector<Sample> s;
    for (int i = 0; i < count; ++i) {
        // A single sample sits at the start point; without this test the division would be 0 by 0.
        const double f = count == 1 ? 0 : static_cast<double>(i) / (count - 1);
        s.push_back(
            Sample{static_cast<float>(x0 + (x1 - x0) * f), static_cast<float>(y0 + (y1 - y0) * f), 1000 + i * dtMs});
    }
    return s;
}

std::vector<Sample> Noisy(std::vector<Sample> s, double amplitudePx)
{
    // The fixed seed gives the same engine sequence on every run, so a failure can be repeated.
    // Only y is disturbed, which makes this noise crosswise for a trace along a row.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-amplitudePx, amplitudePx);
    for (Sample& q : s) {
        q.y = static_cast<float>(q.y + noise(random));
    }
    return s;
}

// Every position twice; every other pair of samples at the same time.
std::vector<Sample> Doubled(const std::vector<Sample>& s)
{
    std::vector<Sample> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out.push_back(s[i]);
        // The repeats must not count as reports: a path sampled every 8 ms still has to measure
        // 125 Hz, although it now holds twice as many samples.
        out.push_back(Sample{s[i].x, s[i].y, s[i].tMs + (i % 2 == 0 ? 0.0 : 4.0)});
    }
    return out;
}

// Held at (x, y) for `ms`: a wide wobble (5 px) for the first 100 ms, then a diamond
// of radius `radiusPx` around the point, one corner every 10 ms.
std::vector<Sample> Hold(float x, float y, float radiusPx, double ms)
{
    std::vector<Sample> s;
    const float dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    for (int i = 0; i * 10.0 <= ms; ++i) {
        // The opening wobble spans 10 pixels, 2.74 mm on the desk panel, so it stays within the 3
        // mm that counts as still. It is also far wider than the jitter limits, so a hold passes
        // only if those first 100 ms are left out. The first sample lands at x + 5, and that point
        // decides whether the edge limit applies.
        const float r = i * 10.0 < 100 ? 5.0f : radiusPx;
        s.push_back(Sample{x + r * dx[i % 4], y + r * dy[i % 4], 1000 + i * 10.0});
    }
    return s;
}

struct Case {
    std::string name;
    Panel panel;
    std::vector<Sample> samples;
    StrokeKind kind;
    std::string failed;  // the failed limits' names, comma-separated
    bool judged = true;  // false: no target, verdict none
    std::function<void(const measure::StrokeFigures&)> stated = nullptr;
};

// Names come in the order of the Limit values, so a table entry must list them that way:
// "accuracy,band", not "band,accuracy". No failed limit gives an empty string.
std::string FailedNames(const measure::StrokeFigures& f)
{
    std::string names;
    for (int i = 0; i < measure::kLimitCount; ++i) {
        if (f.failed.Has(static_cast<measure::Limit>(i))) {
            if (!names.empty()) {
                names += ',';
            }
            names += measure::kLimitNames[static_cast<std::size_t>(i)];
        }
    }
    return names;
}

void ExpectNear(const char* what, const std::optional<double>& got, const std::optional<double>& want, double within)
{
    // Both must be present or both empty; this also guards the reads below. A failed ASSERT leaves
    // only this helper, so the caller's remaining comparisons still run.
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (got) {
        EXPECT_NEAR(*got, *want, within) << what;
    }
}

void ExpectAsOracle(const measure::StrokeFigures& got, const measure_oracle::Figures& want)
{
    EXPECT_EQ(got.kind, want.kind);
    ASSERT_EQ(got.line.has_value(), want.line.has_value());
    if (got.line) {
        EXPECT_EQ(got.line->axis == pattern::Axis::Vertical, want.line->vertical);
        EXPECT_EQ(got.line->position, want.line->position);
        EXPECT_EQ(got.line->bandLow, want.line->low);
        EXPECT_EQ(got.line->bandHigh, want.line->high);
    }
    ASSERT_EQ(got.crossing.has_value(), want.crossing.has_value());
    if (got.crossing) {
        EXPECT_EQ(got.crossing->x, want.crossing->first);
        EXPECT_EQ(got.crossing->y, want.crossing->second);
    }
    ExpectNear("max offset", got.maxOffsetMm, want.maxOffset, 1e-9);
    ExpectNear("mean offset", got.meanOffsetMm, want.meanOffset, 1e-9);
    ExpectNear("rms offset", got.rmsOffsetMm, want.rmsOffset, 1e-9);
    // Looser than the others because the oracle's raw sums subtract large, nearly equal numbers
    // and lose digits.
    ExpectNear("linearity", got.linearityMm, want.linearity, 1e-6);
    ExpectNear("inside band", got.insideBand, want.inside, 1e-12);
    ExpectNear("report rate", got.reportRateHz, want.rate, 1e-9);
    ExpectNear("jitter", got.jitterMm, want.jitter, 1e-9);
    ExpectNear("dx", got.dxMm, want.dx, 1e-9);
    ExpectNear("dy", got.dyMm, want.dy, 1e-9);
    // A stroke the oracle could not judge must get no verdict at all, which is different from
    // failing.
    const measure::Verdict verdict =
        !want.judged ? measure::Verdict::None : (want.pass ? measure::Verdict::Pass : measure::Verdict::Fail);
    EXPECT_EQ(got.verdict, verdict);
}

std::vector<Case> Cases()
{
    const double mmX = 527.0 / 1920, mmY = 296.0 / 1080;
    std::vector<Case> cases;
    // One pixel per sample, exactly on the line at 960, so the offset can be compared with 0
    // without a margin.
    cases.push_back({"on the middle vertical line at 120 Hz", kDesk, Path(960, 100, 960, 980, 881, 1000.0 / 120),
                     StrokeKind::Trace, "", true, [](const measure::StrokeFigures& f) {
                         EXPECT_EQ(*f.maxOffsetMm, 0);
                         EXPECT_EQ(*f.insideBand, 1);
                         EXPECT_NEAR(*f.reportRateHz, 120, 1e-6);
                     }});
    // 1.5 mm is about 5.5 pixels, well inside the band of 19, so only the 1 mm accuracy limit
    // fails. Positions are stored as floats, hence the margin of 1e-4.
    cases.push_back({"1.5 mm right of the 27.5 % line", kDesk, Path(527 + 1.5 / mmX, 100, 527 + 1.5 / mmX, 980, 441, 8),
                     StrokeKind::Trace, "accuracy", true, [](const measure::StrokeFigures& f) {
                         EXPECT_NEAR(*f.maxOffsetMm, 1.5, 1e-4);
                         EXPECT_NEAR(*f.meanOffsetMm, 1.5, 1e-4);
                         EXPECT_NEAR(*f.linearityMm, 0, 1e-4);
                     }});
    const double tilt = std::tan(std::numbers::pi / 180);
    // Over the kept part the trace drifts from about 3 to 27 pixels below the row, past both the 1
    // mm limit and the band of 10 pixels. It is still straight, so linearity stays near 0.
    cases.push_back({"tilted 1 degree along the 72.5 % row", kDesk, Path(100, 782, 1800, 782 + 1700 * tilt, 851, 8),
                     StrokeKind::Trace, "accuracy,band", true,
                     [](const measure::StrokeFigures& f) { EXPECT_LT(*f.linearityMm, 1e-3); }});
    // Two pixels are 0.55 mm here, so the noise stays below the 1 mm limits.
    cases.push_back({"noisy along the 5 % row", kDesk, Noisy(Path(100, 54, 1800, 54, 851, 8), 2), StrokeKind::Trace, "",
                     true, nullptr});
    // The trace runs at y = 15.6, 2.8 mm from the top, where 2 mm are allowed, so accuracy holds.
    // Pixel 15 lies outside the band of 20 to 28, so the band alone fails.
    cases.push_back({"1.5 mm toward the top edge of a small panel", kSmall,
                     Path(10, 24 - 1.5 / (86.0 / 480), 790, 24 - 1.5 / (86.0 / 480), 781, 8), StrokeKind::Trace, "band",
                     true, nullptr});
    // At 96 pixels per inch the shift is 5.7 pixels to the left, within the band of 9. The mean
    // offset keeps its sign, so left of the line is negative.
    cases.push_back({"1.5 mm off on a screen of unknown size", kUnknown,
                     Path(960 - 1.5 * 96 / 25.4, 100, 960 - 1.5 * 96 / 25.4, 980, 441, 8), StrokeKind::Trace,
                     "accuracy", true,
                     [](const measure::StrokeFigures& f) { EXPECT_NEAR(*f.meanOffsetMm, -1.5, 1e-4); }});
    // 14.8 mm is more than the 3 mm of a still stroke but less than the 20 mm needed to pick a
    // line.
    cases.push_back(
        {"too short to follow a line", kDesk, Path(960, 500, 960, 554, 55, 8), StrokeKind::Trace, "", false, nullptr});
    // The direction alone decides which lines are candidates: the rows it crosses don't count, and
    // the nearest column, 527, is 173 pixels away.
    cases.push_back({"down across two rows, between columns", kDesk, Path(700, 200, 700, 900, 351, 8),
                     StrokeKind::Trace, "accuracy,band", true, nullptr});
    cases.push_back({"a diagonal that follows no line", kDesk, Path(200, 200, 900, 900, 351, 8), StrokeKind::Trace, "",
                     false, nullptr});
    cases.push_back({"a tap on a crossing", kDesk, Path(960, 540, 960, 540, 3, 30), StrokeKind::Tap, "", true,
                     [](const measure::StrokeFigures& f) { EXPECT_EQ(*f.maxOffsetMm, 0); }});
    // 1.37 mm across and 0.82 mm up make 1.6 mm, over the 1 mm limit. Right and down are positive,
    // so dy is negative.
    cases.push_back({"a tap 5 px right of and 3 px above a crossing", kDesk, Path(965, 537, 965, 537, 2, 50),
                     StrokeKind::Tap, "accuracy", true, [=](const measure::StrokeFigures& f) {
                         EXPECT_NEAR(*f.dxMm, 5 * mmX, 1e-9);
                         EXPECT_NEAR(*f.dyMm, -3 * mmY, 1e-9);
                     }});
    cases.push_back(
        {"a tap far from every crossing", kDesk, Path(700, 420, 701, 421, 2, 50), StrokeKind::Tap, "", false, nullptr});
    // Opposite corners of the diamond are 2 pixels or 0.549 mm apart, just over the 0.5 mm limit;
    // the half-pixel wobble below gives 0.274 mm and passes.
    cases.push_back({"a hold wobbling 1 px", kDesk, Hold(700, 420, 1, 2000), StrokeKind::Hold, "jitter", true,
                     [=](const measure::StrokeFigures& f) { EXPECT_NEAR(*f.jitterMm, 2 * mmX, 1e-6); }});
    cases.push_back({"a hold wobbling 0.5 px", kDesk, Hold(700, 420, 0.5f, 1500), StrokeKind::Hold, "", true,
                     [=](const measure::StrokeFigures& f) { EXPECT_NEAR(*f.jitterMm, mmX, 1e-6); }});
    // Several crossings lie within 10 mm of this tap, so taking the first one found instead of the
    // nearest would give the wrong target.
    cases.push_back({"a tap among crossings 9 mm apart", kTiny, Path(80, 148, 80, 148, 2, 50), StrokeKind::Tap, "",
                     true, [](const measure::StrokeFigures& f) {
                         EXPECT_EQ(f.crossing->x, 82);
                         EXPECT_EQ(f.crossing->y, 144);
                     }});
    // Landing 18 px (3.47 mm) from the right edge's pixel: the edge limit holds.
    cases.push_back({"a hold just inside the right edge zone", kSmall, Hold(776, 240, 2, 1200), StrokeKind::Hold, "",
                     true, nullptr});
    // It lands at x = 15, 2.9 mm from the edge, so the 1 mm edge limit applies; six pixels or
    // 1.155 mm break it.
    cases.push_back(
        {"a hold by the left edge", kSmall, Hold(10, 240, 3, 1200), StrokeKind::Hold, "jitter_edge", true, nullptr});
    cases.push_back({"repeated positions and equal times", kDesk, Doubled(Path(960, 100, 960, 980, 221, 8)),
                     StrokeKind::Trace, "", true,
                     [](const measure::StrokeFigures& f) { EXPECT_NEAR(*f.reportRateHz, 125, 1e-6); }});
    return cases;
}

}  // namespace

TEST(Stroke, FiguresAsTheOracleFindsThem)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const measure::Screen screen = ScreenOf(c.panel);
        // The oracle takes its scale from the same screen as the module, so a wrong scale would
        // not show up in their comparison, only in the figures stated outright.
        const measure_oracle::Oracle oracle(c.panel.w, c.panel.h, c.panel.tolerance, screen.size.MmPerPixelX(),
                                            screen.size.MmPerPixelY());
        const double endMs = c.samples.back().tMs;
        const measure::StrokeFigures got = measure::MeasureStroke(c.samples, endMs, screen, measure::Limits{});
        ExpectAsOracle(got, oracle.Measure(c.samples, endMs));
        // These come from the table and not from the oracle, so a mistake shared by both
        // reckonings can still be caught.
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(FailedNames(got), c.failed);
        EXPECT_EQ(got.verdict != measure::Verdict::None, c.judged);
        if (c.stated) {
            c.stated(got);
        }
    }
}

TEST(Stroke, StillForUnderASecondIsATapFromASecondAHold)
{
    const measure::Screen screen = ScreenOf(kDesk);
    const std::vector<Sample> still = Path(960, 540, 962, 540, 2, 10);
    // The samples end at 1010 ms; only the end time passed in changes. 1999.9 is 999.9 ms after
    // landing, 2000 is exactly a second.
    EXPECT_EQ(measure::MeasureStroke(still, 1999.9, screen, {}).kind, StrokeKind::Tap);
    EXPECT_EQ(measure::MeasureStroke(still, 2000, screen, {}).kind, StrokeKind::Hold);
    // 3 mm from where it landed is still; a little more is a trace.
    const double px = 3 / screen.size.MmPerPixelX();
    // Just short of 3 mm rather than on it, since rounding the position to a float could push an
    // exact 3 mm over the border.
    EXPECT_EQ(measure::MeasureStroke(Path(960, 540, 960 + px * 0.999, 540, 2, 10), 1100, screen, {}).kind,
              StrokeKind::Tap);
    EXPECT_EQ(measure::MeasureStroke(Path(960, 540, 960 + px * 1.01, 540, 2, 10), 1100, screen, {}).kind,
              StrokeKind::Trace);
}

TEST(Stroke, ChangedLimitsChangeTheVerdict)
{
    const measure::Screen screen = ScreenOf(kDesk);
    // Breaks two limits at once: 1.5 mm off the line, and a sample every 20 ms, which is 50 Hz.
    const std::vector<Sample> off = Path(527 + 1.5 * 1920 / 527.0, 100, 527 + 1.5 * 1920 / 527.0, 980, 441, 20);
    measure::Limits limits;
    EXPECT_EQ(FailedNames(measure::MeasureStroke(off, off.back().tMs, screen, limits)), "accuracy,report_rate");
    // One limit is a maximum and the other a minimum, so one is raised and the other lowered. The
    // rate meets its new limit exactly, which must pass.
    limits[measure::Limit::Accuracy] = 1.6;
    limits[measure::Limit::ReportRate] = 50;
    EXPECT_EQ(measure::MeasureStroke(off, off.back().tMs, screen, limits).verdict, measure::Verdict::Pass);
}

namespace {

// Whole-millisecond timestamps of a panel reporting every `intervalMs`, the
// first at `phaseMs` past a tick: a vertical trace down the middle of the desk.
std::vector<Sample> OnTheClock(int count, double intervalMs, double phaseMs)
{
    std::vector<Sample> s = Path(960, 100, 960, 980, count, 0);
    for (int i = 0; i < count; ++i) {
        // Rounding down moves each time by up to a millisecond, so a span between two samples can
        // come out almost 1 ms too long or too short.
        s[static_cast<std::size_t>(i)].tMs = std::floor(1000 + phaseMs + i * intervalMs);
    }
    return s;
}

}  // namespace

TEST(Stroke, ARateIsJudgedAtTheClocksResolutionAndReportedAsMeasured)
{
    struct Case {
        int count;
        double hz;
        double phaseMs;
        bool passes;
    };
    // Ten samples at 60 Hz, phase 0, leave 8 intervals from 1016 to 1150 ms: 59.7 Hz as measured,
    // but 60.2 with 1 ms off the span, so they pass. Three hundred at 59.9 Hz have 298 intervals
    // in 4975 ms, and 1 ms less still gives only 59.91. Forty at 59.9 Hz have 38 in 634 ms, and 1
    // ms less gives 60.03.
    const Case cases[] = {
        {10, 60, 0, true},     {10, 60, 0.5, true},  {10, 60, 0.9, true},  {20, 60, 0.2, true},
        {20, 60, 0.99, true},  {61, 60, 0, true},    {61, 60, 0.7, true},  {200, 60, 0.01, true},
        {200, 60, 0.5, true},  {1000, 60, 0.3, true}, {300, 59.9, 0, false}, {300, 59.9, 0.6, false},
        {1000, 59.9, 0.4, false}, {40, 59.9, 0.5, true},  // too few samples to tell 59.9 Hz from 60
    };
    const measure::Screen screen = ScreenOf(kDesk);
    int measuredBelow = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " samples at " << c.hz << " Hz, phase " << c.phaseMs << " ms");
        const std::vector<Sample> s = OnTheClock(c.count, 1000 / c.hz, c.phaseMs);
        const measure::StrokeFigures f = measure::MeasureStroke(s, s.back().tMs, screen, {});
        ASSERT_TRUE(f.reportRateHz);
        // The first sample moved from nowhere: the rate counts from the second.
        EXPECT_DOUBLE_EQ(*f.reportRateHz, 1000.0 * (c.count - 2) / (s.back().tMs - s[1].tMs));
        EXPECT_EQ(f.failed.Has(measure::Limit::ReportRate), !c.passes);
        // The trace runs along the middle line, so no other limit may fail.
        EXPECT_EQ(FailedNames(f), c.passes ? "" : "report_rate");
        measuredBelow += c.hz == 60 && *f.reportRateHz < 60 ? 1 : 0;
    }
    // The table reaches the edge: some 60 Hz strokes measure below 60 Hz on the clock.
    EXPECT_GT(measuredBelow, 0);
}

TEST(Stroke, ACoarserClockAllowsMore)
{
    // 59.3 Hz over 30 samples spans 489 ms: 29 intervals in 488 ms are still
    // under 60 Hz, in 479 ms they are not.
    measure::Screen screen = ScreenOf(kDesk);
    // From the second sample on, 28 intervals take 473 ms. Taking off 1 ms gives 59.3 Hz, taking
    // off 10 ms gives 60.5 Hz, so only the coarser clock lets the stroke pass.
    const std::vector<Sample> s = OnTheClock(30, 1000 / 59.3, 0);
    EXPECT_TRUE(measure::MeasureStroke(s, s.back().tMs, screen, {}).failed.Has(measure::Limit::ReportRate));
    screen.timestampResolutionMs = 10;
    EXPECT_FALSE(measure::MeasureStroke(s, s.back().tMs, screen, {}).failed.Has(measure::Limit::ReportRate));
}
