// Strokes, the quit box, the clear zone, the menu and the keys, with real
// pointer and key events injected into the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "window/CoverageView.h"

using namespace e2e;
using namespace testing_support;

namespace {

constexpr int W = 1024, H = 768;
const RECT kScreen{0, 0, W, H};

class Running : public ::testing::Test {
protected:
    Running() : x(W, H), program(x.Name(), {})
    {
        started = WaitUntil([&] { return Pattern(10); });
    }

    bool Pattern(int tolerance)
    {
        const std::vector<std::uint32_t> p = x.Grab(kScreen);
        PatternOracle oracle(W, H, tolerance);
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) {
                if (p[static_cast<std::size_t>(py * W + px)] != oracle.At(px, py)) {
                    return false;
                }
            }
        }
        return true;
    }
    std::uint32_t At(int px, int py) { return x.Grab(RECT{px, py, px + 1, py + 1})[0]; }
    bool Shows(int px, int py, std::uint32_t colour)
    {
        return WaitUntil([&] { return At(px, py) == colour; }, std::chrono::seconds(5));
    }

    XServer x;
    Program program;
    bool started = false;
};

}  // namespace

TEST_F(Running, ADragDrawsItsMarksTraceAndReadout)
{
    ASSERT_TRUE(started);
    x.Drag({{200, 200}, {260, 230}, {300, 300}, {400, 300}});
    EXPECT_TRUE(Shows(400, 300, kRed)) << "end cross";
    EXPECT_EQ(At(195, 199), kYellow) << "start cross, left arm";
    EXPECT_EQ(At(350, 300), kWhite) << "trace";
    // Readout of the last move, (400, 300), at (51, 37): white text on dark green
    // that covers the lines beneath.
    const std::vector<std::uint32_t> readout = x.Grab(RECT{51, 38, 151, 50});
    EXPECT_GT(std::count(readout.begin(), readout.end(), kWhite), 20);
    EXPECT_EQ(std::count(readout.begin(), readout.end(), kYellow), 0);
    x.PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return Pattern(10); })) << "Escape cleared";
    EXPECT_TRUE(program.Running());
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

TEST_F(Running, ATapInTheQuitBoxEndsItButAStrokeLeavingTheBoxDoesNot)
{
    ASSERT_TRUE(started);
    const CPoint box = QuitBoxZone(W, H).Centre(), above(box.x, box.y - 100);
    x.Drag({box, above});
    EXPECT_TRUE(Shows(above.x, above.y, kRed));
    EXPECT_TRUE(program.Running());
    // A second press at the same place within the double-click time would be a
    // double click: this pause is the gap between the two, part of the input,
    // and only grows under load.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    x.Click(box);
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

TEST_F(Running, ATapInTheClearZoneRestoresTheBarePattern)
{
    ASSERT_TRUE(started);
    x.Drag({{300, 400}, {500, 450}});
    ASSERT_TRUE(Shows(500, 450, kRed));
    x.Click(ClearZone(W).Centre());
    EXPECT_TRUE(WaitUntil([&] { return Pattern(10); }));
}

TEST_F(Running, TheMenuSwitchesToleranceAndModeAndClears)
{
    ASSERT_TRUE(started);
    // Keys choose in the menu: Down to the first item, Enter picks.
    x.Click({600, 400}, 3);
    x.PressKey("Down");
    x.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return Pattern(5); })) << "the yellow lines moved to 0.5 %";

    x.Click({600, 400}, 3);
    for (int i = 0; i < 3; ++i) {
        x.PressKey("Down");
    }
    x.PressKey("Return");  // Point
    x.Drag({{300, 450}, {340, 452}, {380, 454}});
    EXPECT_TRUE(Shows(380, 454, kRed));
    EXPECT_EQ(At(340, 452), kWhite);
    EXPECT_EQ(At(320, 451), kGreen) << "dots, not lines";

    x.Click({600, 400}, 3);
    for (int i = 0; i < 4; ++i) {
        x.PressKey("Up");  // Coverage, Measure, Results, Clear
    }
    x.PressKey("Return");
    EXPECT_TRUE(WaitUntil([&] { return Pattern(5); }));
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << "nothing drawn: Escape ends it\n" << program.Stderr();
}

// G shows the cells the stroke's samples landed in, tinted over the bare
// pattern, and nothing else; G again puts back the screen as it was.
TEST_F(Running, TheGKeyTintsTheStrokesCellsAndGAgainPutsTheScreenBack)
{
    ASSERT_TRUE(started);
    std::vector<CPoint> stroke;
    for (int px = 200; px <= 700; px += 10) {
        stroke.emplace_back(px, 500);
    }
    x.Drag(stroke);
    ASSERT_TRUE(Shows(700, 500, kRed));
    x.MovePointer(600, 650);
    const std::vector<std::uint32_t> before = x.Grab(kScreen);
    x.PressKey("g");
    const PatternOracle oracle(W, H, 10);
    ASSERT_TRUE(WaitUntil([&] { return At(450, 500) == window::Tinted(oracle.At(450, 500)); }));
    const std::vector<std::uint32_t> shown = x.Grab(kScreen);
    int tinted = 0, stray = 0;
    for (int py = 0; py < H; ++py) {
        for (int px = 0; px < W; ++px) {
            const std::uint32_t p = shown[static_cast<std::size_t>(py * W + px)];
            const bool near = std::abs(py - 500) < 80 && px > 120 && px < 780;
            tinted += p == window::Tinted(oracle.At(px, py)) ? 1 : 0;
            stray += p != oracle.At(px, py) && (!near || p != window::Tinted(oracle.At(px, py))) ? 1 : 0;
        }
    }
    EXPECT_EQ(stray, 0) << "only the stroke's cells are tinted, and no stroke is drawn";
    for (const CPoint p : stroke) {
        EXPECT_EQ(At(p.x, p.y), window::Tinted(oracle.At(p.x, p.y))) << p.x;
    }
    EXPECT_GT(tinted, 500 * 4);
    x.PressKey("g");
    EXPECT_TRUE(WaitUntil([&] { return x.Grab(kScreen) == before; }));
}

TEST_F(Running, TheCKeyClears)
{
    ASSERT_TRUE(started);
    x.Drag({{300, 400}, {500, 450}});
    ASSERT_TRUE(Shows(500, 450, kRed));
    x.MovePointer(600, 600);
    x.PressKey("c");
    EXPECT_TRUE(WaitUntil([&] { return Pattern(10); }));
}

TEST(Capture, AReleaseOutsideTheWindowEndsTheStroke)
{
    // The window covers the second of two monitors; the stroke leaves it for the first.
    XServer x(1600, 900);
    ASSERT_TRUE(x.Ok());
    x.SetMonitors({RECT{0, 0, 800, 900}, RECT{800, 0, 1600, 900}});
    Program program(x.Name(), {"-2"});
    ASSERT_TRUE(WaitUntil([&] { return x.Grab(QuitBoxCorner(1600, 900))[0] == kYellow; }));
    x.Drag({{1000, 450}, {900, 452}, {500, 455}});
    // Back over the window with no button held: a stroke still in progress would draw a line here.
    x.MovePointer(1300, 620);
    x.MovePointer(1310, 625);
    // The program handles its input in order: once a later stroke's end mark
    // shows, it has seen those moves, clear of the column and the row looked at.
    x.Drag({{1400, 200}, {1450, 210}});
    ASSERT_TRUE(WaitUntil([&] { return x.Grab(RECT{1450, 210, 1451, 211})[0] == kRed; }));
    // That line, from the last point seen (on the window's edge, or outside it)
    // to (1300, 620), would cross the column x = 1150 between y = 470 and 640.
    for (std::uint32_t p : x.Grab(RECT{1148, 470, 1153, 640})) {
        ASSERT_EQ(p, kGreen) << "a line from the last point to the pointer's return";
    }
    // The trace from (900, 452) to (500, 455) crosses x = 850 at y = 452.375; the
    // 2-pixel pen covers the rows whose integer points lie within a pixel of it.
    for (std::uint32_t p : x.Grab(RECT{850, 452, 851, 454})) {
        EXPECT_EQ(p, kWhite) << "the trace to the window's edge";
    }
    x.PressKey("Escape");
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}
