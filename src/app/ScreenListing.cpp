/*
 * Prints the screens and touch devices, and words the line for a screen number that does not
 * exist. PrintScreens fetches the screens once and hands the same list to TouchDeviceLines, so a
 * screen number in a device's line agrees with the numbering printed above it. DrivesText leaves
 * the geometry to MapTouchDevice and the wording to DescribeMapping. Indexes count from 0 in the
 * code and from 1 in the text.
 */
#include "app/ScreenListing.h"

#include <cstdio>
#include <string>

#include "app/MapTouchCommand.h"
#include "app/Messages.h"
#include "app/TouchMapping.h"
#include "platform/NativeWindow.h"

namespace app {

namespace {

// No display to list: the program could not run, as in every other mode.
constexpr int kNoDisplay = 4;

std::string DrivesText(const platform::TouchDevice& device, const RECT& desktop,
                       const std::vector<platform::ScreenInfo>& screens)
{
    const TouchMapping mapping = MapTouchDevice(device.matrix, desktop, screens);
    // Coverage alone does not say why a mapping is unknown; whether the device has a matrix
    // separates the two texts.
    if (mapping.coverage == Coverage::kUnknown) {
        return device.matrix ? "mapping unknown (its matrix covers no area)" : "mapping unknown (it has no matrix)";
    }
    return std::string("drives ") + DescribeMapping(mapping, screens);
}

// "2 (HDMI-1, 1920x1080 at 1920,0)".
std::string ScreenInBrackets(std::size_t index, const platform::ScreenInfo& screen)
{
    const RECT& a = screen.area;
    // An unnamed screen loses its comma as well: "2 (1920x1080 at 1920,0)".
    const std::string name = screen.name.empty() ? "" : EscapeForMessage(screen.name) + ", ";
    return std::to_string(index + 1) + " (" + name + std::to_string(static_cast<long long>(a.right) - a.left) + "x" +
           std::to_string(static_cast<long long>(a.bottom) - a.top) + " at " + std::to_string(a.left) + "," +
           std::to_string(a.top) + ")";
}

}  // namespace

std::string NoSuchScreenLine(std::string_view asked, std::string_view purpose,
                             const std::vector<platform::ScreenInfo>& screens)
{
    // `asked` can be whatever the user typed, so it is escaped; `purpose` is inserted as it stands
    // and should be the program's own words.
    std::string line = "touchtest: no screen " + EscapeForMessage(asked) + " " + std::string(purpose) + "; ";
    if (screens.empty()) {
        return line + "there is no screen\n";
    }
    line += screens.size() == 1 ? "the only screen is " : "the screens are ";
    for (std::size_t i = 0; i < screens.size(); ++i) {
        line += (i == 0 ? "" : ", ") + ScreenInBrackets(i, screens[i]);
    }
    return line + "\n";
}

std::string TouchDeviceLines(const platform::TouchDeviceList& list, const std::vector<platform::ScreenInfo>& screens)
{
    if (list.devices.empty()) {
        return "no touch device\n";
    }
    std::string text;
    for (const platform::TouchDevice& device : list.devices) {
        text += std::string("touch device ") + std::to_string(device.id) + ": '" + EscapeForMessage(device.name) +
                "', " + (device.direct ? "direct (a screen)" : "dependent (a pad)") + ", ";
        // The mapper belongs to the whole list, so the devices share one kind of ending, and a
        // matrix is read only under the X server. A new TouchMapper value needs a case here, or
        // its lines would stop after the comma.
        switch (list.mapper) {
        case platform::TouchMapper::kXServer: text += DrivesText(device, list.desktop, screens); break;
        case platform::TouchMapper::kCompositor: text += "mapped to a screen by the Wayland compositor"; break;
        case platform::TouchMapper::kSystem: text += "mapped to a screen by the system's tablet settings"; break;
        case platform::TouchMapper::kUnknown: text += "mapped by the window system"; break;
        }
        text += "\n";
    }
    // Said once below the devices, since the note is the same for them all.
    if (list.mapper == platform::TouchMapper::kCompositor) {
        text += std::string("touch devices: ") + CompositorSettingsNote() + "\n";
    }
    return text;
}

int PrintScreens()
{
    std::string error;
    // A failed start returns without QuitWindowSystem, which is paired with a successful one.
    if (!platform::InitWindowSystem(error)) {
        std::fputs(NoDisplayMessage(CurrentDisplayEnvironment(), true).c_str(), stderr);
        return kNoDisplay;
    }
    InitialTouchApi(0, -1);
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const RECT& a = screens[i].area;
        std::printf("%zu: %lldx%lld%+d%+d %s\n", i + 1, static_cast<long long>(a.right) - a.left,
                    static_cast<long long>(a.bottom) - a.top, a.left, a.top, screens[i].name.c_str());
    }
    // The touch devices are queried before QuitWindowSystem, while the window system is still up.
    std::fputs(TouchDeviceLines(platform::ListTouchDevices(), screens).c_str(), stdout);
    platform::QuitWindowSystem();
    return 0;
}

}  // namespace app
