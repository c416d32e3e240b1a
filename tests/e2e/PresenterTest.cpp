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
#include "window/TouchTestDlg.h"

namespace {

constexpr int W = 800, H = 600;

struct ServerCase {
    const char* name;
    std::vector<std::string> options;
    bool ownImage;
};

// Pixels of the screen that differ from the pattern, the caption's box left out.
int Mismatches(e2e::XServer& x)
{
    const testing_support::PatternOracle pattern(W, H, 10);
    const testing_support::Zone box = testing_support::QuitBoxZone(W, H);
    const std::vector<std::uint32_t> screen = x.Grab(RECT{0, 0, W, H});
    if (screen.size() != static_cast<std::size_t>(W * H)) {
        return W * H;
    }
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
        for (int xx = 0; xx < W; ++xx) {
            const bool inBox = xx > box.left && xx < box.right - 1 && y > box.top && y < box.bottom - 1;
            wrong += !inBox && (screen[static_cast<std::size_t>(y * W + xx)] & 0xFFFFFF) != pattern.At(xx, y);
        }
    }
    return wrong;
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
        int wrong = -1;
        e2e::WaitUntil([&] {
            MSG msg;
            while (native->NextMessage(msg, false)) {
                dlg.PumpMessage(msg);
            }
            dlg.Idle();
            wrong = Mismatches(x);
            return wrong == 0;
        });
        EXPECT_EQ(wrong, 0);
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

INSTANTIATE_TEST_SUITE_P(Servers, Presenter,
                         ::testing::Values(ServerCase{"SharedMemory", {}, true},
                                           ServerCase{"NoSharedMemory", {"-extension", "MIT-SHM"}, false}),
                         [](const ::testing::TestParamInfo<ServerCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
