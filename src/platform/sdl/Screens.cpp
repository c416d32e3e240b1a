// The screen layer: RandR monitors on X11, SDL's displays elsewhere, or a
// layout set for offscreen rendering.
#include "platform/Screens.h"

#include <SDL.h>

#include <optional>

#include "platform/sdl/X11.h"

namespace {

std::optional<std::vector<platform::ScreenInfo>> g_layout;

std::vector<platform::ScreenInfo> SdlDisplays()
{
    std::vector<platform::ScreenInfo> screens;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        platform::ScreenInfo info;
        info.area = RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        const char* name = SDL_GetDisplayName(i);
        info.name = name ? name : "";
        // SDL knows a display's size only as its density (Wayland's outputs
        // report their size in mm, which SDL turns into one).
        float horizontalDpi = 0, verticalDpi = 0;
        if (SDL_GetDisplayDPI(i, nullptr, &horizontalDpi, &verticalDpi) == 0 && horizontalDpi > 0 && verticalDpi > 0) {
            info.widthMm = bounds.w / static_cast<double>(horizontalDpi) * platform::kMillimetresPerInch;
            info.heightMm = bounds.h / static_cast<double>(verticalDpi) * platform::kMillimetresPerInch;
        }
        screens.push_back(info);
    }
    return screens;
}

}  // namespace

int InitialTouchApi(int, int)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        platform::sdl::OpenX11();
    }
    return 1;
}

int GetScreens()
{
    return static_cast<int>(platform::ListScreens().size());
}

int GetScreenArea(unsigned short index, RECT* area)
{
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    *area = index < screens.size() ? screens[index].area : RECT{};
    return index < screens.size();
}

namespace platform {

std::vector<ScreenInfo> ListScreens()
{
    if (g_layout) {
        return *g_layout;
    }
    std::vector<ScreenInfo> screens;
    if (sdl::ReadX11Monitors(screens)) {
        return screens;
    }
    return SdlDisplays();
}

void SetScreenLayout(std::vector<ScreenInfo> screens)
{
    g_layout = std::move(screens);
}

void ClearScreenLayout()
{
    g_layout.reset();
}

}  // namespace platform
