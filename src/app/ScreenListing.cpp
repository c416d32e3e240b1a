#include "app/ScreenListing.h"

#include <cstdio>
#include <string>

#include "app/MapTouchCommand.h"
#include "app/Messages.h"
#include "app/TouchMapping.h"
#include "platform/NativeWindow.h"

namespace app {

namespace {

std::string DrivesText(const platform::TouchDevice& device, const RECT& desktop,
                       const std::vector<platform::ScreenInfo>& screens)
{
    const TouchMapping mapping = MapTouchDevice(device.matrix, desktop, screens);
    if (mapping.coverage == Coverage::kUnknown) {
        return device.matrix ? "mapping unknown (its matrix covers no area)" : "mapping unknown (it has no matrix)";
    }
    return std::string("drives ") + DescribeMapping(mapping, screens);
}

}  // namespace

std::string TouchDeviceLines(const platform::TouchDeviceList& list, const std::vector<platform::ScreenInfo>& screens)
{
    if (list.devices.empty()) {
        return "no touch device\n";
    }
    std::string text;
    for (const platform::TouchDevice& device : list.devices) {
        text += std::string("touch device ") + std::to_string(device.id) + ": '" + EscapeForMessage(device.name) +
                "', " + (device.direct ? "direct (a screen)" : "dependent (a pad)") + ", ";
        switch (list.mapper) {
        case platform::TouchMapper::kXServer: text += DrivesText(device, list.desktop, screens); break;
        case platform::TouchMapper::kCompositor: text += "mapped to a screen by the Wayland compositor"; break;
        case platform::TouchMapper::kUnknown: text += "mapped by the window system"; break;
        }
        text += "\n";
    }
    if (list.mapper == platform::TouchMapper::kCompositor) {
        text += std::string("touch devices: ") + CompositorSettingsNote() + "\n";
    }
    return text;
}

int PrintScreens()
{
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::fputs(NoDisplayMessage(CurrentDisplayEnvironment(), true).c_str(), stderr);
        return 1;
    }
    InitialTouchApi(0, -1);
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const RECT& a = screens[i].area;
        std::printf("%zu: %lldx%lld%+d%+d %s\n", i + 1, static_cast<long long>(a.right) - a.left,
                    static_cast<long long>(a.bottom) - a.top, a.left, a.top, screens[i].name.c_str());
    }
    std::fputs(TouchDeviceLines(platform::ListTouchDevices(), screens).c_str(), stdout);
    platform::QuitWindowSystem();
    return 0;
}

}  // namespace app
