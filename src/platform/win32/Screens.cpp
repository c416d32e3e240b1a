// The screen layer on Windows: the monitors in the order Windows enumerates
// them, or a layout set for offscreen rendering.
#include "platform/Screens.h"

#include <optional>

#include "platform/win32/Bridge.h"

namespace {

std::optional<std::vector<platform::ScreenInfo>> g_layout;

}  // namespace

int InitialTouchApi(int, int)
{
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
    for (const win32::Monitor& m : win32::Monitors()) {
        screens.push_back(ScreenInfo{RECT{m.area.left, m.area.top, m.area.right, m.area.bottom}, m.name, m.widthMm,
                                     m.heightMm});
    }
    return screens;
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
