// The real program in a real X server: where its window lands, what it shows,
// how it follows the screens, and how it ends.
#include <gtest/gtest.h>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"

using namespace e2e;
using testing_support::PatternOracle;
using testing_support::PixelsMatch;

namespace {

// Whether `area` of the screen shows the pattern for an area of its size.
::testing::AssertionResult ShowsPattern(XServer& x, const RECT& area, int tolerance = 10)
{
    // Right and bottom are exclusive: the area 800,0 to 1600,900 is 800 wide and 900 high.
    const int w = area.right - area.left, h = area.bottom - area.top;
    const std::vector<std::uint32_t> pixels = x.Grab(area);
    // The oracle gets the size of the area and is asked from 0,0, so the pattern has to start at
    // the area's own corner, wherever that lies on the screen.
    PatternOracle oracle(w, h, tolerance);
    return PixelsMatch(
        w, h,
        [&](int px, int py) {
            // The grab is row by row: in an area 800 wide, the pixel at 5,2 is number 2 * 800 + 5
            // = 1605.
            return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
        },
        [&](int px, int py) { return oracle.At(px, py); });
}

// Screen that no window covers is black in this server. An empty grab also counts as black, so the
// area should lie on the screen.
bool AllBlack(XServer& x, const RECT& area)
{
    for (std::uint32_t p : x.Grab(area)) {
        if (p != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

class WholeScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WholeScreen, CoversTheScreenWithThePatternAndEscapeEndsIt)
{
    const auto [w, h] = GetParam();
    XServer x(w, h);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {});
    const RECT screen{0, 0, w, h};
    // The pattern is compared once more for the message, which describes the screen as it is after
    // the wait.
    ASSERT_TRUE(WaitUntil([&] { return ShowsPattern(x, screen); })) << ShowsPattern(x, screen).message();

    x.MovePointer(w / 3, h / 3);  // keys go to the window under the pointer
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeScreen, ::testing::Values(std::pair{1024, 768}, std::pair{1920, 1080}),
                         [](const auto& p) {
                             // The size becomes the test's name, such as 1024x768.
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

TEST(Monitors, SecondMonitorIsCoveredExactlyAndFollowedWhenItMoves)
{
    XServer x(1600, 900);
    ASSERT_TRUE(x.Ok());
    // The monitors are set before the program starts, so that `-2` finds a second one.
    x.SetMonitors({RECT{0, 0, 800, 900}, RECT{800, 0, 1600, 900}});
    Program program(x.Name(), {"-2"});
    const RECT second{800, 0, 1600, 900};
    ASSERT_TRUE(WaitUntil([&] { return ShowsPattern(x, second); })) << ShowsPattern(x, second).message();
    EXPECT_TRUE(AllBlack(x, RECT{0, 0, 800, 900})) << "the first monitor stays uncovered";

    // The second monitor moves and also shrinks, from 800x900 to 600x500, so the window has to
    // follow both its place and its size.
    x.SetMonitors({RECT{0, 0, 800, 900}, RECT{1000, 400, 1600, 900}});
    const RECT moved{1000, 400, 1600, 900};
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(x, moved); })) << ShowsPattern(x, moved).message();
    // This strip belonged to the old place and ends at 400, where the new one begins, so the moved
    // window cannot cover it. The wait allows for the move to take effect.
    EXPECT_TRUE(WaitUntil([&] { return AllBlack(x, RECT{800, 0, 1600, 400}); })) << "the window left its old place";

    // The middle of the moved monitor: (1000 + 1600) / 2 = 1300 and (400 + 900) / 2 = 650. The
    // pointer has to be over the window for it to get the key.
    x.MovePointer(1300, 650);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

TEST(CommandLine, ListScreensCountsThemAsTheCommandLineDoes)
{
    XServer x(1600, 900);
    ASSERT_TRUE(x.Ok());
    x.SetMonitors({RECT{0, 0, 800, 900}, RECT{800, 0, 1600, 900}});
    // The list gives the two monitors first and then the whole X screen as a third entry,
    // 1600x900.
    Program program(x.Name(), {"--list-screens"});
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    // The touch devices follow the screens; Xvfb has none.
    EXPECT_EQ(program.Stdout(), "1: 800x900+0+0 A\n2: 800x900+800+0 B\n3: 1600x900+0+0 screen\nno touch device\n");
    EXPECT_EQ(program.Stderr(), "");
}

TEST(CommandLine, AnUnusableScreenNumberSaysSoAndUsesTheFirstScreen)
{
    XServer x(800, 600);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {"-257"});
    const RECT screen{0, 0, 800, 600};
    ASSERT_TRUE(WaitUntil([&] { return ShowsPattern(x, screen); }));
    // The whole of stderr is compared, so the warning comes once and nothing follows it while the
    // pattern shows.
    EXPECT_EQ(program.Stderr(), "touchtest: no screen -257 among the 1 screen here; using screen 1\n");
    x.MovePointer(400, 300);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}

TEST(CommandLine, WithoutADisplayItSaysSoAndFails)
{
    // The empty name stands for no display at all.
    Program program("", {});
    EXPECT_EQ(program.Wait(), 4);  // could not run
    const std::string err = program.Stderr();
    EXPECT_EQ(err.rfind("touchtest: no display", 0), 0u) << err;
    // The line above checks only how the message starts; this one makes sure it is a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // With no display to open, these options succeed only if they are answered before one is
        // looked for.
        Program program("", {option});
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
        EXPECT_EQ(program.Stderr(), "");
        EXPECT_NE(program.Stdout().find(std::string(option) == "--help" ? "Usage: touchtest" : "touchtest 1.0.0.1"),
                  std::string::npos);
    }
}
