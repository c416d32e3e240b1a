// The touch devices' lines of --list-screens.
#include "app/ScreenListing.h"

#include <gtest/gtest.h>

using platform::TouchDevice;

TEST(ScreenListing, TouchDevicesBesideTheScreens)
{
    const std::vector<platform::ScreenInfo> screens{{{0, 0, 1920, 1080}, "A"}, {{1920, 0, 3200, 1080}, "B"}};
    const RECT desktop{0, 0, 3200, 1080};
    EXPECT_EQ(app::TouchDeviceLines({platform::TouchMapper::kXServer, {}, desktop}, screens), "no touch device\n");
    EXPECT_EQ(app::TouchDeviceLines({platform::TouchMapper::kCompositor, {}, desktop}, screens), "no touch device\n");
    // On the 3200 pixel wide desktop the first matrix gives a width of 0.4 * 3200 = 1280 from a
    // left edge of 0.6 * 3200 = 1920, which is exactly screen B. The identity covers the desktop,
    // and a device without a matrix must still get its line.
    const std::vector<TouchDevice> devices{
        {11, "ELAN Touchscreen", true, platform::TouchMatrix{0.4, 0, 0.6, 0, 1, 0, 0, 0, 1}},
        {12, "Pad", false, platform::TouchMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {13, "Old", true, std::nullopt},
    };
    EXPECT_EQ(app::TouchDeviceLines({platform::TouchMapper::kXServer, devices, desktop}, screens),
              "touch device 11: 'ELAN Touchscreen', direct (a screen), drives screen 2 (B)\n"
              "touch device 12: 'Pad', dependent (a pad), drives all screens (spread over the whole desktop)\n"
              "touch device 13: 'Old', direct (a screen), mapping unknown (it has no matrix)\n");
    // Under the compositor the mapper alone decides the wording: the device has no matrix and the
    // desktop is empty, yet the mapping is not called unknown.
    const std::string wayland = app::TouchDeviceLines(
        {platform::TouchMapper::kCompositor, {{9, "xwayland-touch", true, std::nullopt}}, {}}, screens);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the text after "GNOME, " stays free.
    EXPECT_EQ(wayland.rfind("touch device 9: 'xwayland-touch', direct (a screen), mapped to a screen by the Wayland "
                            "compositor\ntouch devices: the setting lives in the compositor: GNOME, ",
                            0),
              0u)
        << wayland;
    for (const char* where : {"GNOME", "KDE Plasma", "sway", "Weston"}) {
        EXPECT_NE(wayland.find(where), std::string::npos) << where;
    }
    EXPECT_EQ(wayland.find("xinput"), std::string::npos);
}

// A screen number the program cannot go on without: the line names every screen there is.
TEST(ScreenListing, AMissingScreenIsNamedWithTheScreensThereAre)
{
    using platform::ScreenInfo;
    // Sizes are right minus left, so -1280 to 0 gives 1280. A screen without a name loses it from
    // the brackets, and a newline in a name is written as backslash and n, which keeps the message
    // on one line.
    const struct {
        std::vector<ScreenInfo> screens;
        const char* line;
    } cases[] = {
        {{{{0, 0, 1920, 1080}, "HDMI-1"}},
         "touchtest: no screen -3 for the check; the only screen is 1 (HDMI-1, 1920x1080 at 0,0)\n"},
        {{{{0, 0, 1920, 1080}, "A"}, {{-1280, 0, 0, 720}, ""}, {{1920, 0, 3200, 1024}, "B\nC"}},
         "touchtest: no screen -3 for the check; the screens are 1 (A, 1920x1080 at 0,0), 2 (1280x720 at -1280,0), "
         "3 (B\\nC, 1280x1024 at 1920,0)\n"},
        {{}, "touchtest: no screen -3 for the check; there is no screen\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screens.size());
        EXPECT_EQ(app::NoSuchScreenLine("-3", "for the check", c.screens), c.line);
    }
}
