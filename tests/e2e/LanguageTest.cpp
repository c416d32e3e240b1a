// The quit caption of the real program, from language files it finds where it
// is started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace testing_support;

namespace {

constexpr int W = 800, H = 600;

int Ink(XServer& x)
{
    int dark = 0;
    for (std::uint32_t p : x.Grab(QuitBoxInside(W, H))) {
        dark += (p & 0xFF) < 0x80;
    }
    return dark;
}

bool BoxDrawn(XServer& x)
{
    return x.Grab(QuitBoxCorner(W, H))[0] == kYellow;
}

}  // namespace

TEST(Language, TheCaptionAppearsInAnyScriptAndFollowsTheFile)
{
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {"English", "Quit"}, {"Chinese", "\xE9\x9B\xA2\xE9\x96\x8B"}, {"Arabic", "\xD8\xAE\xD8\xB1\xD9\x88\xD8\xAC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file =
            dir.Write("caption.ini", std::string("[LINOGRID_APPLICATION]\nLINOGRID_QUIT=") + c.caption + "\n");
        dir.Write("language.ini",
                  "[LANGUAGES]\nOne=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n[One]\nINIFILE=" + file + "\n");
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), {}, dir.Path());
        EXPECT_TRUE(WaitUntil([&] { return BoxDrawn(x) && Ink(x) > 10; }));

        // A changed file shows at the next repaint, here the one a tap in the clear zone asks for.
        dir.Write("caption.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=\n");
        x.Click(ClearZone(W).Centre());
        EXPECT_TRUE(WaitUntil([&] { return Ink(x) == 0; }));
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    }
}

// Started where there is no index, it reads the user's, else the one beside it.
TEST(Language, StartedElsewhereItFindsTheUsersIndexOrTheOneBesideIt)
{
    for (const bool usersIndex : {false, true}) {
        SCOPED_TRACE(usersIndex ? "the user's index, with a blank caption" : "the shipped index beside the program");
        TempDir elsewhere, config;
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        if (usersIndex) {
            const std::string blank = config.Write("blank.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=\n");
            std::filesystem::create_directories(config.File("touchtest"));
            config.Write("touchtest/language.ini", "[LANGUAGES]\nOne=\n[One]\nINIFILE=" + blank + "\n");
        }
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), {}, elsewhere.Path());
        // The fonts are loaded before the first frame, which paints the quit box and its caption together.
        ASSERT_TRUE(WaitUntil([&] { return BoxDrawn(x); }));
        if (usersIndex) {
            EXPECT_EQ(Ink(x), 0);
        } else {
            EXPECT_TRUE(WaitUntil([&] { return Ink(x) > 10; }));
        }
        x.MovePointer(400, 300);
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    }
}

TEST(Language, TheShippedIndexNextToTheProgramSelectsEnglish)
{
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {}, TOUCHTEST_BINARY_DIR);
    EXPECT_TRUE(WaitUntil([&] { return BoxDrawn(x) && Ink(x) > 10; }));
    x.MovePointer(400, 300);
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
}
