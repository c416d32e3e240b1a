// The window is presented through shared memory: an image of the program's own
// where the X server shares memory with it, else SDL's window surface; never
// through a texture that would redraw the whole window at every update.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr int W = 800, H = 600;

struct ServerCase {
    const char* name;
    std::vector<std::string> options;
    bool ownImage;
};

// The screen against the pattern, the caption's box left out.
::testing::AssertionResult ShowsPattern(e2e::XServer& x)
{
    const testing_support::PatternOracle pattern(W, H, 10);
    const testing_support::Zone box = testing_support::QuitBoxZone(W, H);
    const std::vector<std::uint32_t> screen = x.Grab(RECT{0, 0, W, H});
    if (screen.size() != static_cast<std::size_t>(W * H)) {
        return ::testing::AssertionFailure() << "the screen could not be read";
    }
    return testing_support::PixelsMatch(
        W, H, [&](int px, int py) { return screen[static_cast<std::size_t>(py * W + px)]; },
        [&](int px, int py) { return pattern.At(px, py); },
        [&](int px, int py) { return px > box.left && px < box.right - 1 && py > box.top && py < box.bottom - 1; });
}

class Presenter : public ::testing::TestWithParam<ServerCase> {};

TEST_P(Presenter, ThePatternShowsWholeWithoutATexture)
{
    e2e::XServer x(W, H, GetParam().options);
    ASSERT_TRUE(x.Ok());
    setenv("DISPLAY", x.Name().c_str(), 1);
    std::string error;
    ASSERT_TRUE(platform::InitWindowSystem(error)) << error;
    InitialTouchApi(0, -1);
    {
        CTouchTestDlg dlg;
        ASSERT_TRUE(dlg.Create());
        auto* native = dynamic_cast<platform::sdl::SdlWindow*>(dlg.Native());
        ASSERT_NE(native, nullptr);
        // The window's first frame may go out before the server shows the
        // window; its exposure brings it again.
        const auto shown = [&] {
            MSG msg;
            while (native->NextMessage(msg, false)) {
                dlg.PumpMessage(msg);
            }
            dlg.Idle();
            return static_cast<bool>(ShowsPattern(x));
        };
        EXPECT_TRUE(e2e::WaitUntil(shown)) << ShowsPattern(x).message();
        EXPECT_EQ(native->OwnsFramebuffer(), GetParam().ownImage);
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
        SDL_Window* window = native->Handle();
        ASSERT_NE(window, nullptr);
        // SDL keeps this data on a window only when it emulates the surface with a texture.
        EXPECT_EQ(SDL_GetWindowData(window, "_SDL_WindowTextureData"), nullptr);
        EXPECT_EQ(SDL_GetRenderer(window), nullptr);
    }
    platform::QuitWindowSystem();
}

// Starting, the window shows either what lay there before it or the whole
// pattern, after every message and every present: no empty frame is put before
// the pattern, and the pattern is put whole, once the window is mapped.
TEST_P(Presenter, StartingShowsNothingButTheWholePattern)
{
    e2e::XServer x(W, H, GetParam().options);
    ASSERT_TRUE(x.Ok());
    setenv("DISPLAY", x.Name().c_str(), 1);
    std::string error;
    ASSERT_TRUE(platform::InitWindowSystem(error)) << error;
    InitialTouchApi(0, -1);
    const std::vector<std::uint32_t> before = x.Grab(RECT{0, 0, W, H});
    {
        CTouchTestDlg dlg;
        ASSERT_TRUE(dlg.Create());
        int steps = 0;
        const auto allowed = [&] { return x.Grab(RECT{0, 0, W, H}) == before || ShowsPattern(x); };
        // As the dialog's own loop turns: the messages waiting, then the paint and its present.
        const auto turn = [&] {
            MSG msg;
            while (dlg.Native()->NextMessage(msg, false)) {
                dlg.PumpMessage(msg);
                EXPECT_TRUE(allowed()) << "after a message, at turn " << steps;
            }
            dlg.Idle();
            EXPECT_TRUE(allowed()) << "after a present, at turn " << steps;
            ++steps;
            return static_cast<bool>(ShowsPattern(x)) || ::testing::Test::HasFailure();
        };
        EXPECT_TRUE(e2e::WaitUntil(turn));
        EXPECT_TRUE(ShowsPattern(x));
    }
    platform::QuitWindowSystem();
}

INSTANTIATE_TEST_SUITE_P(Servers, Presenter,
                         ::testing::Values(ServerCase{"SharedMemory", {}, true},
                                           ServerCase{"NoSharedMemory", {"-extension", "MIT-SHM"}, false}),
                         [](const ::testing::TestParamInfo<ServerCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
