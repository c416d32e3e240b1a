// One whole run under valgrind's memcheck: start, a stroke, the menu, clearing
// and quitting, with no memory errors and no definite leaks of the program's own.
#include <gtest/gtest.h>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"

using namespace e2e;

TEST(Memcheck, AWholeRunHasNoErrorsAndNoDefiniteLeaks)
{
    constexpr int W = 800, H = 600;
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program program(
        x.Name(), {}, TOUCHTEST_BINARY_DIR,
        {"valgrind", "--error-exitcode=99", "--leak-check=full", "--errors-for-leak-kinds=definite",
         "--show-leak-kinds=definite", "--suppressions=" TOUCHTEST_SOURCE_DIR "/tests/sanitizers/valgrind.supp"});
    const auto shown = [&] { return x.Grab(testing_support::QuitBoxCorner(W, H))[0] == testing_support::kYellow; };
    ASSERT_TRUE(WaitUntil(shown, std::chrono::seconds(60)));
    // The input waits in the program's queue while it builds the readout's
    // glyphs after the first frame; the end mark shows once it has drawn the stroke.
    x.Drag({{200, 200}, {250, 260}, {300, 300}});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return x.Grab(RECT{300, 300, 301, 301})[0] == testing_support::kRed;
        },
        std::chrono::seconds(60)));
    x.Click({400, 300}, 3);
    x.PressKey("Down");
    x.PressKey("Return");  // 0.5%
    x.PressKey("Escape");  // clears the drawing
    x.PressKey("Escape");  // ends the program
    EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 0) << program.Stderr();
}
