// A session fed with contacts' samples as the stroke handlers feed it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "measure/Session.h"
#include "report/Report.h"

using measure::Sample;
using measure::Session;

namespace {

// All these contacts share device 0, so the id alone tells them apart.
measure::ContactKey Finger(std::int64_t id)
{
    return measure::ContactKey{0, id};
}

// Trace and MiddleLine pass the same 1920, 1080 and 10 to ReferenceLines; change them together, or
// the traces miss the session's lines. A pixel is about 0.274 mm here, which turns the pixel
// offsets below into millimetres.
measure::Screen Desk()
{
    return measure::Screen{1920, 1080, 10, measure::PhysicalSize::FromMillimetres({527, 296}, 1920, 1080)};
}

// A stroke along reference line `index` of the desk screen, `offsetPx` off
// it, 8 ms a sample, starting at `t0`.
double Trace(Session& session, int contact, int index, double offsetPx, double t0)
{
    const auto line = pattern::ReferenceLines(1920, 1080, 10)[static_cast<std::size_t>(index)];
    const bool vertical = line.axis == pattern::Axis::Vertical;
    const float across = static_cast<float>(line.position + offsetPx);
    auto at = [&](int i, double t) {
        const float along = static_cast<float>(150 + i * 4);
        return vertical ? Sample{across, along, t} : Sample{along, across, t};
    };
    session.Down(Finger(contact), true, "mouse", at(0, t0));
    int i = 1;
    for (; i < 180; ++i) {
        session.Move(Finger(contact), at(i, t0 + 8 * i));
    }
    // The loop leaves `i` at 180, so the lift is the 181st sample, 870 px along and 1440 ms after
    // `t0`. That stays on the screen along either axis, and the 8 ms steps make 125 Hz.
    session.Up(Finger(contact), at(i, t0 + 8 * i));
    return t0 + 8 * i;
}

// A tap `offsetPx` right of the middle crossing, three samples over 40 ms.
double Tap(Session& session, double offsetPx, double t0)
{
    const float x = static_cast<float>(960 + offsetPx);
    session.Down(Finger(9), true, "mouse", Sample{x, 540, t0});
    session.Move(Finger(9), Sample{x, 540, t0 + 20});
    session.Up(Finger(9), Sample{x, 540, t0 + 40});
    // Ten milliseconds after the lift, so that the next stroke can start straight from the
    // returned time.
    return t0 + 50;
}

// The places open to strokes of any kind. The rest, one for each reference line, are held back for
// the lines' latest traces.
constexpr std::size_t kAnyStrokes = measure::kMaxStrokes - pattern::kReferenceLineCount;

}  // namespace

TEST(Session, EachLineTakesItsLatestTraceAndTheVerdictFollows)
{
    Session session(Desk());
    double t = 0;
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        EXPECT_EQ(session.Overall(), measure::SessionVerdict::Incomplete);
        t = Trace(session, 1, line, line == 3 ? 8 : 0, t + 100);
    }
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Fail);  // line 3 is 2.2 mm off
    EXPECT_EQ(session.LineStrokes()[3], std::optional<std::size_t>(3));
    t = Trace(session, 1, 3, 0, t + 100);
    EXPECT_EQ(session.LineStrokes()[3], std::optional<std::size_t>(10));
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Pass);
    // A tap that misses its crossing fails the session too.
    session.Down(Finger(1), true, "mouse", Sample{966, 540, t + 100});
    session.Up(Finger(1), Sample{966, 540, t + 150});
    EXPECT_EQ(session.Strokes().back().figures.kind, measure::StrokeKind::Tap);
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Fail);
}

TEST(Session, ContactsAtOnceLowestRateAndEdgeReach)
{
    Session session(Desk());
    session.Down(Finger(1), true, "panel", Sample{0, 500, 0});
    session.Down(Finger(2), false, "panel", Sample{500, 3, 1});
    session.Move(Finger(7), Sample{1919, 1079, 2});  // not down: ignored
    session.Down(Finger(3), false, "panel", Sample{1910, 500, 2});
    session.Up(Finger(2), Sample{500, 3, 3});
    session.Down(Finger(4), false, "panel", Sample{500, 1075, 4});
    session.Up(Finger(1), Sample{0, 500, 5});
    session.Up(Finger(3), Sample{1910, 500, 6});
    session.Up(Finger(4), Sample{500, 1075, 7});
    // Contacts 1, 2 and 3 are down together, and 4 lands only after 2 has lifted, so four strokes
    // never make more than three at once.
    EXPECT_EQ(session.ContactsMost(), 3);
    EXPECT_EQ(session.Strokes().size(), 4u);
    // Strokes are listed in the order they end, not the order they land: contact 2 lifted first.
    EXPECT_EQ(session.Strokes()[0].contact, Finger(2));
    EXPECT_FALSE(session.Strokes()[0].primary);
    EXPECT_EQ(session.Strokes()[0].device, "panel");
    const measure::EdgeReach& reach = session.EdgeReachMm();
    EXPECT_EQ(*reach.left, 0);
    EXPECT_NEAR(*reach.top, 3 * 296.0 / 1080, 1e-9);
    // Reach is counted from the last pixel, 1919 - 1910 = 9 across and 1079 - 1075 = 4 down. Had
    // the stray move of contact 7 counted, both would be 0.
    EXPECT_NEAR(*reach.right, 9 * 527.0 / 1920, 1e-9);
    EXPECT_NEAR(*reach.bottom, 4 * 296.0 / 1080, 1e-9);
    // None of the strokes so far moved, so there is no rate to give, and the optional is empty
    // rather than zero.
    EXPECT_FALSE(session.LowestReportRateHz());

    Trace(session, 5, 2, 0, 100);  // 125 Hz
    session.Down(Finger(6), true, "mouse", Sample{100, 100, 2000});
    for (int i = 1; i < 100; ++i) {
        session.Move(Finger(6), Sample{100.0f + 3 * i, 100, 2000 + 20.0 * i});  // 50 Hz
    }
    session.Up(Finger(6), Sample{400, 100, 4000});
    EXPECT_NEAR(*session.LowestReportRateHz(), 50, 1e-6);
}

// The hold has its landing and 100 moves, 101 samples; cutting it short adds none. The wobble
// between 700 and 701 px makes the jitter one pixel's width. Were the later move to 900 px taken
// in, the stroke would have travelled 200 px and no longer be a hold.
TEST(Session, PressAndHoldCutsTheHoldShortWhereTheMenuOpened)
{
    Session session(Desk());
    session.Down(Finger(1), true, "panel", Sample{700, 420, 0});
    for (int i = 1; i <= 100; ++i) {
        const float wobble = i % 2 == 0 ? 1.0f : 0.0f;
        session.Move(Finger(1), Sample{700 + wobble, 420, i * 10.0});
    }
    session.CutShort(Finger(1), 1000);
    // What the menu's own handling does with the contact is not the hold's.
    session.Move(Finger(1), Sample{900, 420, 1010});
    session.Up(Finger(1), Sample{900, 420, 1020});
    ASSERT_EQ(session.Strokes().size(), 1u);
    const measure::StrokeRecord& hold = session.Strokes()[0];
    EXPECT_EQ(hold.figures.kind, measure::StrokeKind::Hold);
    EXPECT_EQ(hold.samples.size(), 101u);
    EXPECT_NEAR(*hold.figures.jitterMm, 527.0 / 1920, 1e-9);
}

// A second landing without a lift closes the open stroke with the one sample it has, and that is
// still judged as a tap on the crossing at 960. The new landing starts a stroke of its own instead
// of stretching the old one.
TEST(Session, LandingAgainEndsTheContactsOpenStroke)
{
    Session session(Desk());
    session.Down(Finger(1), true, "panel", Sample{960, 540, 0});
    session.Down(Finger(1), true, "panel", Sample{100, 100, 50});
    session.Up(Finger(1), Sample{100, 100, 60});
    ASSERT_EQ(session.Strokes().size(), 2u);
    EXPECT_EQ(session.Strokes()[0].figures.crossing->x, 960);
    EXPECT_EQ(session.Strokes()[1].samples.size(), 2u);
}

TEST(Session, PastTheCapSamplesAreCountedAsDroppedAndStrokesStillMeasured)
{
    Session session(Desk());
    // Two strokes of three fifths of the cap: the first is kept whole, the second has room for two
    // fifths, and the last fifth of a cap is dropped.
    const std::size_t each = measure::kKeptSampleCap * 3 / 5;
    for (int stroke = 0; stroke < 2; ++stroke) {
        // Down the middle line and back, many times over.
        session.Down(Finger(1), true, "mouse", Sample{960, 100, 0});
        for (std::size_t i = 1; i < each - 1; ++i) {
            // A triangle wave in steps of 1 px: y climbs from 100 to 900 while `i` goes through
            // 800 samples, then comes back down over the next 800.
            const float y = static_cast<float>(100 + (i % 1600 < 800 ? i % 800 : 800 - i % 800));
            session.Move(Finger(1), Sample{960, y, i * 4.0});
        }
        session.Up(Finger(1), Sample{960, 100, each * 4.0});
    }
    EXPECT_EQ(session.SamplesKept(), measure::kKeptSampleCap);
    EXPECT_EQ(session.SamplesDropped(), 2 * each - measure::kKeptSampleCap);
    EXPECT_EQ(session.Strokes()[0].samples.size(), each);
    EXPECT_EQ(session.Strokes()[1].samples.size(), measure::kKeptSampleCap - each);
    const measure::StrokeFigures& last = session.Strokes()[1].figures;
    EXPECT_EQ(last.lineIndex, 2);
    EXPECT_EQ(last.verdict, measure::Verdict::Pass);
    EXPECT_NEAR(*last.reportRateHz, 250, 1);
}

// The pen lifts first while the panel's contact is still down. If contacts were matched by id
// alone, that lift would end the wrong stroke.
TEST(Session, TheSameIdOnTwoDevicesIsTwoContacts)
{
    Session session(Desk());
    session.Down(measure::ContactKey{3, 0}, true, "panel", Sample{960, 540, 0});
    session.Down(measure::ContactKey{8, 0}, false, "pen", Sample{100, 100, 5});
    session.Up(measure::ContactKey{8, 0}, Sample{100, 100, 10});
    session.Up(measure::ContactKey{3, 0}, Sample{960, 540, 20});
    EXPECT_EQ(session.ContactsMost(), 2);
    ASSERT_EQ(session.Strokes().size(), 2u);
    EXPECT_EQ(session.Strokes()[0].device, "pen");
    EXPECT_EQ(session.Strokes()[1].samples.size(), 2u);
}

TEST(Session, AFinishedStrokeKeepsOnlyTheRoomItsSamplesTake)
{
    Session session(Desk());
    Tap(session, 0, 0);
    Trace(session, 1, 2, 0, 100);
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        EXPECT_EQ(stroke.samples.capacity(), stroke.samples.size());
    }
}

// Past the stroke cap, strokes are measured and counted but not kept, except
// each line's latest trace, which keeps the line judged; a failed tap that was
// left out still fails the session.
TEST(Session, PastTheStrokeCapOnlyEachLinesLatestTraceIsKept)
{
    Session session(Desk());
    double t = 0;
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        t = Trace(session, 1, line, 0, t);
    }
    while (session.Strokes().size() < kAnyStrokes) {
        t = Tap(session, 0, t);
    }
    ASSERT_EQ(session.Overall(), measure::SessionVerdict::Pass);
    t = Tap(session, 0, t);
    t = Trace(session, 1, 2, 30, t);  // far off its line: fails
    const std::size_t failedAt = kAnyStrokes;
    ASSERT_EQ(session.LineStrokes()[2], failedAt);
    EXPECT_EQ(session.Strokes()[failedAt].figures.verdict, measure::Verdict::Fail);
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Fail);
    t = Trace(session, 1, 2, 0, t);  // takes line 2's place again
    t = Trace(session, 1, 7, 0, t);
    EXPECT_EQ(session.Strokes().size(), kAnyStrokes + 2);
    EXPECT_EQ(session.StrokesDropped(), 2u);  // the tap and line 2's failed trace
    EXPECT_EQ(session.SamplesDropped(), 3u + 181u);
    EXPECT_EQ(session.LineStrokes()[2], failedAt);
    EXPECT_EQ(session.LineStrokes()[7], failedAt + 1);
    EXPECT_EQ(session.Strokes()[failedAt].figures.verdict, measure::Verdict::Pass);
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Pass);

    // A trace that is replaced must give its samples back to the count, or SamplesKept would drift
    // above what the strokes hold.
    std::size_t samples = 0;
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        samples += stroke.samples.size();
    }
    EXPECT_EQ(session.SamplesKept(), samples);

    // Three rounds over every line can fill no more than one held-back place per line, so the list
    // reaches the cap and stops there.
    for (int i = 0; i < 3 * pattern::kReferenceLineCount; ++i) {
        t = Trace(session, 1, i % pattern::kReferenceLineCount, 0, t);
    }
    EXPECT_EQ(session.Strokes().size(), measure::kMaxStrokes);
    t = Tap(session, 20, t);  // far off the crossing: fails, and is left out
    EXPECT_EQ(session.Strokes().size(), measure::kMaxStrokes);
    EXPECT_EQ(session.Overall(), measure::SessionVerdict::Fail);
}

// The report of a capped session: what was left out is counted beside the
// dropped samples, and each line still names its judged trace.
TEST(Session, ACappedSessionsReportCountsWhatItLeftOut)
{
    Session session(Desk());
    double t = 0;
    // Stops at the first tap left out, with the places for any stroke full and no line traced yet.
    // The traces that follow then take the held-back places in line order, which is why line
    // `line` names stroke kAnyStrokes + line.
    while (session.StrokesDropped() == 0) {
        t = Tap(session, 0, t);
    }
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        t = Trace(session, 1, line, 0, t);
    }
    const std::string text = report::ReportJson(session, report::NumberedScreen{0, {{0, 0, 1920, 1080}, "DP-1"}});
    const nlohmann::json r = nlohmann::json::parse(text);
    EXPECT_EQ(r["strokes"].size(), measure::kMaxStrokes);
    EXPECT_EQ(r["strokes_dropped"], 1);
    EXPECT_EQ(r["samples_dropped"], 3);  // the tap left out
    // The order is checked on the raw text because the parsed object sorts its keys and has lost
    // the order they were written in.
    EXPECT_LT(text.find("\"samples_dropped\""), text.find("\"strokes_dropped\""));
    EXPECT_LT(text.find("\"strokes_dropped\""), text.find("\"sample_cap\""));
    for (std::size_t line = 0; line < pattern::kReferenceLineCount; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(r["lines"][line]["stroke"], kAnyStrokes + line);
        EXPECT_EQ(r["lines"][line]["verdict"], "pass");
        EXPECT_EQ(r["strokes"][kAnyStrokes + line]["kind"], "trace");
    }
    EXPECT_EQ(r["strokes"][0]["kind"], "tap");
    EXPECT_EQ(r["verdict"], "pass");
}

namespace {

// The index of the vertical line in the middle of the desk: lines lie 118 mm
// apart across it, so a trace tens of mm beside it is near no other.
int MiddleLine()
{
    const auto lines = pattern::ReferenceLines(1920, 1080, 10);
    for (int i = 0; i < pattern::kReferenceLineCount; ++i) {
        if (lines[static_cast<std::size_t>(i)].axis == pattern::Axis::Vertical &&
            lines[static_cast<std::size_t>(i)].percentTenths == 500) {
            return i;
        }
    }
    // Callers turn the index into an unsigned one, so -1 would reach far outside the lines; the
    // pattern must have a vertical line at 50 percent.
    return -1;
}

// Every line traced on it, then one more trace `mm` right of the middle line.
double EveryLineThenBeside(Session& session, double mm)
{
    double t = 0;
    for (int line = 0; line < pattern::kReferenceLineCount; ++line) {
        t = Trace(session, 1, line, 0, t + 100);
    }
    // Millimetres become pixels by the desk's width: 9 mm is about 32.8 px. The offset runs to the
    // right because the middle line is vertical.
    return Trace(session, 2, MiddleLine(), mm * 1920 / 527.0, t + 100);
}

}  // namespace

TEST(Session, ATraceBeyondTheReachOfEveryLineIsJudgedAgainstNone)
{
    struct Case {
        double mm;
        bool offPattern;
    };
    for (const Case c : {Case{9, false}, Case{11, true}, Case{20, true}}) {
        SCOPED_TRACE(testing::Message() << c.mm << " mm beside the middle line");
        Session session(Desk());
        EveryLineThenBeside(session, c.mm);
        const std::size_t last = session.Strokes().size() - 1;
        const measure::StrokeFigures& f = session.Strokes()[last].figures;
        const auto middle = static_cast<std::size_t>(MiddleLine());
        EXPECT_EQ(f.offPattern, c.offPattern);
        // Measured against the nearest line all the same, for the guided check.
        EXPECT_EQ(f.lineIndex, MiddleLine());
        EXPECT_NEAR(*f.meanOffsetMm, c.mm, 0.01);
        EXPECT_EQ(session.Counts(last), !c.offPattern);
        // The lines were traced in order, so the middle line's own stroke has the line's index. A
        // trace off the pattern leaves that in place; one within reach replaces it and fails the
        // line.
        EXPECT_EQ(session.LineStrokes()[middle], c.offPattern ? middle : last);
        EXPECT_EQ(session.Overall(), c.offPattern ? measure::SessionVerdict::Pass : measure::SessionVerdict::Fail);

        const nlohmann::json r = nlohmann::json::parse(report::ReportJson(session, report::NumberedScreen{}));
        const nlohmann::json& stroke = r["strokes"][last];
        EXPECT_EQ(stroke.contains("off_pattern"), c.offPattern);
        // The figures still hold the nearest line and the offset, but the report withholds them
        // for a trace off the pattern: no target, no offset and the verdict "none".
        EXPECT_EQ(stroke["target"].is_null(), c.offPattern);
        EXPECT_EQ(stroke["verdict"], c.offPattern ? "none" : "fail");
        EXPECT_EQ(stroke["max_offset_mm"].is_null(), c.offPattern);
        EXPECT_EQ(r["lines"][middle]["verdict"], c.offPattern ? "pass" : "fail");
        EXPECT_EQ(r["verdict"], c.offPattern ? "pass" : "fail");
    }
}

TEST(Session, TheReachIsTheLimitsAndOffPatternTracesMeasureNoLine)
{
    measure::Limits limits;
    // The same 20 mm trace that was off the pattern under the default reach now belongs to the
    // middle line, and fails it.
    limits.reachMm = 25;
    Session wide(Desk(), limits);
    EveryLineThenBeside(wide, 20);
    EXPECT_FALSE(wide.Strokes().back().figures.offPattern);
    EXPECT_EQ(wide.Overall(), measure::SessionVerdict::Fail);

    // Only traces off the pattern: no line measured, no pass.
    Session beside(Desk());
    Trace(beside, 1, MiddleLine(), 20 * 1920 / 527.0, 100);
    Trace(beside, 1, MiddleLine(), -20 * 1920 / 527.0, 2000);
    EXPECT_EQ(beside.Overall(), measure::SessionVerdict::Incomplete);
    for (const std::optional<std::size_t>& line : beside.LineStrokes()) {
        EXPECT_FALSE(line);
    }
}
