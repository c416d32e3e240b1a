// Every contact's stroke through the real message route, as the platform sends
// its messages: each contact's own, and the primary's mouse messages after
// them. Checked on the window's pixels against a picture the test paints itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/MemorySurface.h"
#include "platform/Text.h"
#include "tests/support/ContactMessages.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/ContactStrokes.h"
#include "window/Marks.h"
#include "window/ResourceIds.h"
#include "window/StrokeRules.h"

using namespace testing_support;

namespace {

constexpr int W = 1000, H = 800;

// Sends contact messages as the platform does: a contact is primary when it
// lands while none but stuck ones is down, and the primary's changes also come
// as the mouse; a stuck contact is primary no more.
class Touches {
public:
    explicit Touches(TestWindow& w) : m_w(w) {}

    void Down(std::int64_t id, CPoint p)
    {
        const bool primary = m_down.size() == m_wasStuck.size();
        m_down[id] = primary;
        Send(WM_CONTACTDOWN, id, p, primary);
    }
    void Move(std::int64_t id, CPoint p) { Send(WM_CONTACTUPDATE, id, p, m_down.at(id)); }
    void Stick(std::int64_t id, CPoint p)
    {
        Send(WM_CONTACTSTUCK, id, p, m_down.at(id));
        m_down[id] = false;
        m_wasStuck.insert(id);
    }
    void Up(std::int64_t id, CPoint p) { End(id, p, WM_CONTACTUP); }
    void Cancel(std::int64_t id, CPoint p) { End(id, p, WM_CONTACTCANCEL); }

private:
    void Send(UINT kind, std::int64_t id, CPoint p, bool primary)
    {
        for (const MSG& m : ContactMessages(kind, CONTACT{id, 1, p, 0, primary})) {
            m_w.dlg.PumpMessage(m);
        }
    }
    void End(std::int64_t id, CPoint p, UINT kind)
    {
        const bool primary = m_down.at(id);
        m_down.erase(id);
        m_wasStuck.erase(id);
        Send(kind, id, p, primary);
    }

    TestWindow& m_w;
    std::map<std::int64_t, bool> m_down;  // by id: whether primary
    std::set<std::int64_t> m_wasStuck;    // stuck, now or before: they hold no role
};

// What the window should show: the bare pattern, then the marks the test
// names, painted in the order given by the drawing interface's pixel rules.
class Picture {
public:
    Picture() : m_oracle(W, H, 10), m_pixels(static_cast<std::size_t>(W) * H)
    {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                m_pixels[Index(x, y)] = m_oracle.At(x, y);
            }
        }
    }
    // Columns x0..x1 of rows y0..y1, both inclusive.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y) {
            for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) {
                m_pixels[Index(x, y)] = colour;
            }
        }
    }
    // A 2-pixel line along row y from x0 to x1: x0 - 1 .. x1 on rows y - 1 .. y.
    void Across(int x0, int x1, int y, std::uint32_t colour) { Fill(x0 - 1, y - 1, x1, y, colour); }
    void Cross(CPoint p, std::uint32_t colour)
    {
        Fill(p.x - 6, p.y - 1, p.x + 5, p.y, colour);
        Fill(p.x - 1, p.y - 6, p.x, p.y + 5, colour);
    }
    void Dot(CPoint p, std::uint32_t colour) { Fill(p.x - 1, p.y - 1, p.x, p.y, colour); }
    std::uint32_t At(int x, int y) const { return m_pixels[Index(x, y)]; }

private:
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x); }
    PatternOracle m_oracle;
    std::vector<std::uint32_t> m_pixels;
};

// The readout's rows, left out where strokes are compared; the count line is checked on its own.
bool InReadout(int, int y)
{
    return y < 130;
}

}  // namespace

// Each of 2 to 14 contacts strokes along its own row, moving in turn in a
// different order at every step; the primary lifts halfway and the others go
// on. Every trace is in its own colour at its own positions, the primary's white.
TEST(FingerStrokes, EachContactDrawsItsOwnStrokeInItsOwnColour)
{
    for (const BYTE mode : {MODE_LINE, MODE_POINT}) {
        for (const int n : {2, 3, 5, 10, 14}) {
            SCOPED_TRACE(::testing::Message() << n << " contacts, mode " << int(mode));
            TestWindow w(RECT{0, 0, W, H});
            w.Settle();
            w.State().Mode() = mode;
            Touches touches(w);
            constexpr int kSteps = 10, kPrimaryLifts = 5;
            const auto Row = [](int k) { return 150 + 38 * k; };
            const auto Column = [](int step) { return 100 + 60 * step; };
            for (int k = 0; k < n; ++k) {
                touches.Down(k + 1, {Column(0), Row(k)});
            }
            for (int step = 1; step <= kSteps; ++step) {
                for (int j = 0; j < n; ++j) {
                    const int k = (n - 1 - j + step) % n;
                    if (k > 0 || step <= kPrimaryLifts) {
                        touches.Move(k + 1, {Column(step), Row(k)});
                    }
                }
                if (step == kPrimaryLifts) {
                    touches.Up(1, {Column(step) + 30, Row(0)});
                    EXPECT_EQ(w.State().Tracking(), 0);
                }
            }
            for (int k = n - 1; k > 0; --k) {
                touches.Up(k + 1, {Column(kSteps) + 30, Row(k)});
            }
            w.Settle();

            Picture expected;
            for (int k = 0; k < n; ++k) {
                const int last = k == 0 ? kPrimaryLifts : kSteps;
                const std::uint32_t colour = k == 0 ? kWhite : ContactColour(static_cast<std::size_t>(k - 1));
                const CPoint start(Column(0), Row(k)), end(Column(last) + 30, Row(k));
                if (mode == MODE_POINT) {
                    expected.Dot(start, kYellow);
                    for (int step = 1; step <= last; ++step) {
                        expected.Dot({Column(step), Row(k)}, colour);
                    }
                    expected.Dot(end, kRed);
                } else {
                    expected.Cross(start, kYellow);
                    expected.Across(start.x, end.x, Row(k), colour);
                    expected.Cross(end, kRed);
                }
            }
            EXPECT_TRUE(PixelsMatch(
                W, H, [&](int x, int y) { return w.Pixel(x, y); }, [&](int x, int y) { return expected.At(x, y); },
                InReadout));
            EXPECT_EQ(w.State().Drawn(), 1);
        }
    }
}

// Only the primary reaches the quit box, the clear zone and the readout: the
// others' strokes there are only marks.
TEST(FingerStrokes, OtherContactsNeitherQuitNorClearNorMoveTheReadout)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    touches.Down(1, {200, 500});
    touches.Move(1, {300, 500});
    const auto Readout = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = 30; y < 80; ++y) {
            for (int x = 40; x < 400; ++x) {
                pixels.push_back(w.Pixel(x, y));
            }
        }
        return pixels;
    };
    const std::vector<std::uint32_t> readout = Readout();
    const CPoint quit = QuitBoxZone(W, H).Centre(), clear = ClearZone(W).Centre();
    std::int64_t id = 2;
    for (const CPoint zone : {quit, clear}) {
        touches.Down(id, zone);  // a tap
        touches.Up(id, zone);
        ++id;
        touches.Down(id, zone);  // a stroke within the zone
        touches.Move(id, {zone.x + 5, zone.y + 3});
        touches.Up(id, zone);
        ++id;
    }
    w.Settle();
    EXPECT_FALSE(w.dlg.IsEnded());
    EXPECT_EQ(w.State().Drawn(), 1);
    EXPECT_EQ(w.State().Tracking(), 1) << "the primary's stroke goes on";
    EXPECT_EQ(w.Pixel(250, 500), kWhite) << "nothing was cleared";
    EXPECT_EQ(w.Pixel(quit.x - 4, quit.y), kRed);
    EXPECT_EQ(w.Pixel(clear.x - 4, clear.y), kRed);
    EXPECT_TRUE(Readout() == readout) << "the readout still shows the primary's point";
    touches.Move(1, {400, 500});
    touches.Up(1, {400, 500});
    EXPECT_TRUE(Readout() != readout) << "and follows the primary";
}

// Clearing wipes every contact's marks; strokes of other contacts still down
// go on from where they are, and the primary's ends as it always does.
TEST(FingerStrokes, ClearingWipesEveryStrokeAndTheOthersCarryOn)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    touches.Down(1, {200, 300});
    touches.Down(2, {200, 500});
    touches.Move(1, {300, 300});
    touches.Move(2, {300, 500});
    w.Send(WM_KEYDOWN, 'C');
    w.Settle();
    EXPECT_TRUE(w.ShowsPattern(W, H, 10));
    EXPECT_EQ(w.State().Drawn(), 0);
    touches.Move(1, {400, 300});
    touches.Move(2, {400, 500});
    touches.Up(2, {450, 500});
    w.Settle();
    Picture expected;
    expected.Across(300, 450, 500, ContactColour(0));
    expected.Cross({450, 500}, kRed);
    EXPECT_TRUE(PixelsMatch(
        W, H, [&](int x, int y) { return w.Pixel(x, y); }, [&](int x, int y) { return expected.At(x, y); }, InReadout))
        << "the other's stroke carries on from its last point; the primary's does not";
    EXPECT_EQ(w.State().Drawn(), 1);
    // A cancelled contact ends where it was, without an end mark.
    touches.Down(3, {600, 600});
    touches.Move(3, {700, 600});
    touches.Cancel(3, {700, 600});
    touches.Up(1, {400, 300});
    w.Settle();
    EXPECT_EQ(w.Pixel(650, 600), ContactColour(1));
    EXPECT_EQ(w.Pixel(704, 600), kGreen) << "no end mark";
    EXPECT_EQ(w.Pixel(700, 596), kGreen) << "no end mark";
}

// Bad input: more contacts than any panel, contacts that land and vanish
// before a frame, ids that land again without lifting, points anywhere.
TEST(FingerStrokes, FloodsOfContactsLeaveNothingStuck)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    touches.Down(1, {50, 700});
    for (std::int64_t id = 2; id <= 40; ++id) {
        touches.Down(id, {static_cast<int>(20 * id), 400});
    }
    for (std::int64_t id = 2; id <= 40; ++id) {
        touches.Move(id, {static_cast<int>(20 * id), 450});
        touches.Up(id, {static_cast<int>(20 * id), 450});
    }
    EXPECT_EQ(w.Pixel(20 * 40, 425), ContactColour(38));
    for (int round = 0; round < 300; ++round) {
        MSG m{WM_CONTACTDOWN, 0, 0, {INT_MAX - round, INT_MIN + round}, true};
        m.contact = CONTACT{round % 3 == 0 ? INT64_MIN : 1000 + round, round % 5, m.pt, 0, false};
        w.dlg.PumpMessage(m);
    }
    EXPECT_LE(w.State().Contacts().Now(), static_cast<int>(window::ContactStrokes::kMaxContacts));
    touches.Up(1, {50, 700});
    w.Settle();
    // None of them lifted, yet the next finger to land alone is the primary
    // again and starts the palette afresh.
    Touches fresh(w);
    fresh.Down(7, {100, 250});
    fresh.Down(8, {100, 300});
    fresh.Move(8, {200, 300});
    EXPECT_EQ(w.State().Contacts().Now(), 2);
    EXPECT_EQ(w.Pixel(150, 300), ContactColour(0));
}

namespace {

// The count line's pixels: `text` as the readout draws it (white on the dark
// green, 30 characters, its trailing spaces wiping what was there), or, for
// nothing, the bare pattern over the box that line takes.
::testing::AssertionResult CountLineShows(TestWindow& w, const char* text)
{
    const CPoint at = window::ReadoutCountPosition(W, H);
    const platform::TextStyle style{platform::WindowFont(), kWhite, kGreen, true, false};
    const std::string shown = text ? text : "Contacts: 00 (most 00)";
    const std::size_t length = std::max<std::size_t>(window::kReadoutLength, shown.size());
    const std::string drawn = (shown + std::string(length, ' ')).substr(0, length);
    platform::MemorySurface surface(W, H);
    const RECT box = platform::DrawText(surface, RECT{0, 0, W, H}, at.x, at.y, drawn, style);
    PatternOracle oracle(W, H, 10);
    return PixelsMatch(
        W, H, [&](int x, int y) { return w.Pixel(x, y); },
        [&](int x, int y) { return text ? surface.At(x, y) : oracle.At(x, y); },
        [&](int x, int y) { return x < box.left || x >= box.right || y < box.top || y >= box.bottom; });
}

// One change of the count line's steps: a contact landing, moving, lifting or
// cancelled, or a clearing.
enum Kind { kDown, kMove, kUp, kCancel, kClear };
struct Change {
    Kind kind;
    std::int64_t id = 0;
    CPoint p{};
};
struct Step {
    const char* what;
    std::vector<Change> changes;
    const char* line;  // nullptr: no count line
};

void Apply(TestWindow& w, Touches& touches, const Change& c)
{
    switch (c.kind) {
    case kDown: touches.Down(c.id, c.p); break;
    case kMove: touches.Move(c.id, c.p); break;
    case kUp: touches.Up(c.id, c.p); break;
    case kCancel: touches.Cancel(c.id, c.p); break;
    case kClear: w.Send(WM_KEYDOWN, 'C'), w.Settle(); break;
    }
}

// The same change to contacts first .. end - 1, spaced 40 pixels along row y.
std::vector<Change> Row(Kind kind, std::int64_t first, std::int64_t end, int y)
{
    std::vector<Change> changes;
    for (std::int64_t id = first; id < end; ++id) {
        changes.push_back({kind, id, {static_cast<int>(40 * id), y}});
    }
    return changes;
}

}  // namespace

// The count line appears the first time two contacts are down at once and
// never for the mouse or a finger alone; it counts through downs, ups and
// cancels, and a clearing wipes it and starts "most" again from the contacts down.
TEST(CountLine, CountsTheContactsDownAndTheMostAtOnce)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 600});
    w.Send(WM_MOUSEMOVE, MK_LBUTTON, {320, 600});
    w.Send(WM_LBUTTONUP, 0, {320, 600});
    touches.Down(1, {300, 650});
    touches.Move(1, {320, 650});
    touches.Up(1, {320, 650});
    EXPECT_TRUE(CountLineShows(w, nullptr)) << "the mouse and a lone finger";

    const Step steps[] = {
        {"two down", {{kDown, 1, {200, 300}}, {kDown, 2, {200, 400}}}, "Contacts: 2 (most 2)"},
        {"a third", {{kDown, 3, {200, 500}}}, "Contacts: 3 (most 3)"},
        {"one lifts", {{kUp, 2, {250, 400}}}, "Contacts: 2 (most 3)"},
        {"one is cancelled", {{kCancel, 3, {200, 500}}}, "Contacts: 1 (most 3)"},
        {"a clearing", {{kClear}}, nullptr},
        {"the next move", {{kMove, 1, {260, 300}}}, "Contacts: 1 (most 1)"},
        {"another lands", {{kDown, 4, {300, 500}}}, "Contacts: 2 (most 2)"},
        {"the primary lifts", {{kUp, 1, {260, 300}}}, "Contacts: 1 (most 2)"},
        {"all up", {{kUp, 4, {300, 500}}}, "Contacts: 0 (most 2)"},
        {"ten", Row(kDown, 10, 20, 600), "Contacts: 10 (most 10)"},
        {"and none again", Row(kUp, 10, 20, 600), "Contacts: 0 (most 10)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (const Change& change : step.changes) {
            Apply(w, touches, change);
        }
        w.Settle();
        EXPECT_TRUE(CountLineShows(w, step.line));
    }
}

namespace {

// The stuck ring's pixels that no trace along its row crosses: its top and
// bottom sides and its right one.
bool ShowsRing(TestWindow& w, CPoint at, std::uint32_t colour)
{
    const int r = window::kStuckRingRadius;
    return w.Pixel(at.x, at.y - r) == colour && w.Pixel(at.x, at.y + r) == colour && w.Pixel(at.x + r, at.y) == colour;
}

}  // namespace

// A stuck primary is ringed where it sits, in white, and counted; the next
// finger is the primary and reaches the clear zone (the ring stays) and the
// quit box. A stuck contact that moves is one like any other.
TEST(StuckContacts, AreRingedCountedAndLeaveTheQuitBoxToTheNextFinger)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    touches.Down(1, {300, 400});
    touches.Move(1, {340, 400});
    touches.Stick(1, {340, 400});
    w.Settle();
    EXPECT_TRUE(ShowsRing(w, {340, 400}, kWhite));
    EXPECT_EQ(w.State().Tracking(), 0) << "the stuck primary's stroke ended";
    EXPECT_TRUE(CountLineShows(w, "Contacts: 1 (most 1), 1 stuck"));

    const CPoint clear = ClearZone(W).Centre(), quit = QuitBoxZone(W, H).Centre();
    touches.Down(2, clear);
    touches.Up(2, clear);
    w.Settle();
    EXPECT_EQ(w.Pixel(320, 400), PatternOracle(W, H, 10).At(320, 400)) << "cleared";
    EXPECT_TRUE(ShowsRing(w, {340, 400}, kWhite)) << "the ring of a contact still down stays";

    touches.Move(1, {380, 400});
    w.Settle();
    EXPECT_EQ(w.Pixel(360, 400), kWhite) << "it draws on from where it sat, as its own trace";
    EXPECT_TRUE(CountLineShows(w, "Contacts: 1 (most 1)"));
    EXPECT_FALSE(w.dlg.IsEnded());
    touches.Down(3, quit);
    touches.Up(3, quit);
    EXPECT_TRUE(w.dlg.IsEnded());
}

// 64 contacts stuck at once, each in its colour: all ringed and counted.
TEST(StuckContacts, SixtyFourAtOnceAreRingedAndCounted)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Touches touches(w);
    const auto At = [](std::int64_t id) {
        return CPoint(static_cast<int>(60 + 110 * (id % 8)), static_cast<int>(200 + 70 * (id / 8)));
    };
    for (std::int64_t id = 0; id < 64; ++id) {
        touches.Down(id, At(id));
    }
    for (std::int64_t id = 0; id < 64; ++id) {
        touches.Stick(id, At(id));
    }
    w.Settle();
    EXPECT_EQ(w.State().Contacts().Stuck(), 64);
    EXPECT_TRUE(CountLineShows(w, "Contacts: 64 (most 64), 64 stuck"));
    EXPECT_TRUE(ShowsRing(w, At(0), kWhite));
    for (std::int64_t id = 1; id < 64; ++id) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(ShowsRing(w, At(id), ContactColour(static_cast<int>((id - 1) % 11))));
    }
}
