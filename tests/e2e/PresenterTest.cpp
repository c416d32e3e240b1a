// The window is presented through SDL's window surface in shared memory, not
// through a texture that would redraw the whole window at every update.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

TEST(Presenter, WindowSurfaceWithFramebufferAccelerationOff)
{
    e2e::XServer x(800, 600);
    ASSERT_TRUE(x.Ok());
    setenv("DISPLAY", x.Name().c_str(), 1);
    std::string error;
    ASSERT_TRUE(platform::InitWindowSystem(error)) << error;
    InitialTouchApi(0, -1);
    {
        CTouchTestDlg dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.Idle();
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
        auto* native = dynamic_cast<platform::sdl::SdlWindow*>(dlg.Native());
        ASSERT_NE(native, nullptr);
        SDL_Window* window = native->Handle();
        ASSERT_NE(window, nullptr);
        // SDL keeps this data on a window only when it emulates the surface with a texture.
        EXPECT_EQ(SDL_GetWindowData(window, "_SDL_WindowTextureData"), nullptr);
        EXPECT_EQ(SDL_GetRenderer(window), nullptr);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->w, 800);
        EXPECT_EQ(surface->h, 600);
    }
    platform::QuitWindowSystem();
}
