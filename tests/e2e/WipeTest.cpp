// The wipe step end to end: the real program in Xvfb with --coverage and the
// mouse standing in for a finger, wiped row by row by XTest; what the screen
// tints, what the verdict screen outlines, the exit status and what the
// report and the JUnit file say.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "check/Steps.h"
#include "pattern/PatternGeometry.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// 80 x 60 mm: cells of 40 px, 16 x 12 of them.
constexpr int W = 640, H = 480;
constexpr int kCellPx = 40;
constexpr std::uint32_t kHighlight = 0x00E6FF;  // the line due
constexpr std::uint32_t kTint = 0x006E82;       // a wiped cell
constexpr std::size_t kWipeStep = check::kLineSteps;

class WipeRun : public ::testing::Test {
protected:
    WipeRun()
        : program(x.Name(), {"--check", "--coverage", "--allow-mouse", "--contacts", "0", "--panel-size=80x60",
                             "--report", report, "--junit", junit})
    {
    }

    std::uint32_t At(int px, int py) { return x.Grab(RECT{px, py, px + 1, py + 1})[0]; }
    bool Shows(int px, int py, std::uint32_t colour)
    {
        return WaitUntil([&] { return At(px, py) == colour; });
    }
    // Sends `input` and waits until the screen shows that the program took it.
    void Shown(const std::function<void()>& input)
    {
        const RECT screen{0, 0, W, H};
        const std::vector<std::uint32_t> before = x.Grab(screen);
        input();
        EXPECT_TRUE(WaitUntil([&] { return x.Grab(screen) != before; }));
    }
    // A drag at a finger's pace, a millisecond a move of 6 px, so that the
    // program samples it as a moving finger and no two samples lie far apart.
    void Wipe(CPoint from, CPoint to)
    {
        const int moves = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 6;
        x.MovePointer(from.x, from.y);
        x.Button(1, true);
        for (int i = 1; i <= moves; ++i) {
            x.MovePointer(from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves);
            std::this_thread::sleep_for(1ms);
        }
        x.Button(1, false);
    }
    void TraceTheLines()
    {
        ASSERT_TRUE(Shows(lines[0].position, H / 8, kHighlight)) << program.Stderr();
        for (const pattern::ReferenceLine& line : lines) {
            const int at = line.position;
            Shown([&] {
                line.axis == pattern::Axis::Vertical ? Wipe({at, 10}, {at, H - 10}) : Wipe({10, at}, {W - 10, at});
            });
        }
    }
    // A stroke along the middle of each row of cells, left to right, but `skippedRow`.
    void WipeRows(int skippedRow = -1)
    {
        for (int row = 0; row < H / kCellPx; ++row) {
            if (row != skippedRow) {
                const int y = row * kCellPx + kCellPx / 2;
                Shown([&] { Wipe({4, y}, {W - 4, y}); });
            }
        }
    }
    // The taps and the hold, done right, to the verdict screen.
    void FinishTheCheck()
    {
        const auto steps = check::CheckSteps(W, H, 10, false, true);
        for (int i = 0; i < check::kTapSteps; ++i) {
            const measure::Crossing at = steps[kWipeStep + 1 + static_cast<std::size_t>(i)].target;
            Shown([&] { x.Click(CPoint(at.x, at.y)); });
        }
        x.MovePointer(W / 2, H / 2);
        x.Button(1, true);
        std::this_thread::sleep_for(3300ms);  // the hold itself
        x.Button(1, false);
    }
    void Abort()
    {
        Shown([&] { x.PressKey("Escape"); });
        x.PressKey("Escape");
        ASSERT_EQ(program.Wait(), 3) << program.Stderr();
    }
    nlohmann::json WipeStep() const
    {
        const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
        return doc.is_discarded() ? nlohmann::json() : doc["steps"][kWipeStep];
    }

    XServer x{W, H};
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::string junit = dir.File("junit.xml");
    Program program;
    std::array<pattern::ReferenceLine, pattern::kReferenceLineCount> lines = pattern::ReferenceLines(W, H, 10);
};

}  // namespace

TEST_F(WipeRun, EveryCellWipedPassesAndEachCellIsTintedAsItIsTouched)
{
    ASSERT_NO_FATAL_FAILURE(TraceTheLines());
    Shown([&] { Wipe({4, kCellPx / 2}, {W - 4, kCellPx / 2}); });
    EXPECT_TRUE(Shows(W / 2 + 5, 5, kTint)) << "the first row is tinted";
    EXPECT_NE(At(W / 2 + 5, kCellPx + 5), kTint) << "the second row is not yet";
    for (int row = 1; row < H / kCellPx; ++row) {
        const int y = row * kCellPx + kCellPx / 2;
        Shown([&] { Wipe({4, y}, {W - 4, y}); });
    }
    ASSERT_NO_FATAL_FAILURE(Abort());
    const nlohmann::json step = WipeStep();
    EXPECT_EQ(step["name"], "wipe");
    EXPECT_EQ(step["verdict"], "pass") << step.dump();
    EXPECT_EQ(step["untouched_count"], 0);
    EXPECT_NE(testing_support::ReadFile(junit).find("<testcase name=\"wipe\" classname=\"touchtest.check\" time"),
              std::string::npos);
}

TEST_F(WipeRun, TheBottomStripLeftOutAndABreakFailNamingThem)
{
    ASSERT_NO_FATAL_FAILURE(TraceTheLines());
    WipeRows(H / kCellPx - 1);
    // The panel loses the finger at x 300 and finds it again 16 px on.
    Wipe({4, 100}, {300, 100});
    Shown([&] { Wipe({316, 100}, {W - 4, 100}); });
    FinishTheCheck();
    // The verdict screen outlines each untouched cell in red.
    ASSERT_TRUE(Shows(kCellPx / 2, H - kCellPx + 1, 0xFF0000)) << program.Stderr();
    x.PressKey("Return");
    ASSERT_EQ(program.Wait(), 1) << program.Stderr();
    EXPECT_NE(program.Stdout().find("  wipe: the panel lost the contact: 1 break at 30"), std::string::npos)
        << program.Stdout();
    const nlohmann::json step = WipeStep();
    EXPECT_EQ(step["verdict"], "fail") << step.dump();
    EXPECT_EQ(step["untouched_count"], 16);
    EXPECT_EQ(step["untouched_most"], "bottom");
    ASSERT_EQ(step["untouched"].size(), 16u);
    for (int column = 0; column < 16; ++column) {
        EXPECT_EQ(step["untouched"][column], nlohmann::json::array({column, 11}));
    }
    EXPECT_EQ(step["breaks_count"], 1);
    EXPECT_EQ(step["reason"].get<std::string>().rfind("the panel lost the contact: 1 break at 30", 0), 0u)
        << step["reason"];
    EXPECT_NE(step["reason"].get<std::string>().find("; 16 cells untouched, the most at the bottom"),
              std::string::npos);
    EXPECT_NE(testing_support::ReadFile(junit).find("wipe: the panel lost the contact: 1 break at 30"),
              std::string::npos);
}

// Left with a row unwiped, the step waits 60 s for a newly touched cell, then
// fails on its own and the check goes on: its tint gives way to the taps'
// screen, the program's own sign that the step ended. The verdict names the
// wait and where the untouched cells lie.
TEST_F(WipeRun, SixtySecondsWithNoNewCellFailTheStepNamingTheCellsLeft)
{
    ASSERT_NO_FATAL_FAILURE(TraceTheLines());
    WipeRows(H / kCellPx - 1);
    const auto wiped = std::chrono::steady_clock::now();
    ASSERT_TRUE(Shows(W / 2 + 5, 5, kTint));
    ASSERT_TRUE(WaitUntil([&] { return At(W / 2 + 5, 5) != kTint; }, 90s)) << program.Stderr();
    EXPECT_GE(std::chrono::steady_clock::now() - wiped, 59s) << "not before its time";
    FinishTheCheck();
    ASSERT_TRUE(Shows(kCellPx / 2, H - kCellPx + 1, 0xFF0000)) << program.Stderr();
    x.PressKey("Return");
    ASSERT_EQ(program.Wait(), 1) << program.Stderr();
    EXPECT_NE(program.Stdout().find("  wipe: no newly touched cell for 60 s: 16 cells untouched, the most at the bottom"),
              std::string::npos)
        << program.Stdout();
    const nlohmann::json step = WipeStep();
    EXPECT_EQ(step["verdict"], "fail") << step.dump();
    EXPECT_EQ(step["untouched_count"], 16);
    EXPECT_EQ(step["breaks_count"], 0);
    EXPECT_EQ(step["gaps_count"], 0);
    EXPECT_NE(testing_support::ReadFile(junit).find("wipe: no newly touched cell for 60 s"), std::string::npos);
}
