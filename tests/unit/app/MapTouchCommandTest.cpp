// Choosing the device --map-touch maps, and what it prints.
#include "app/MapTouchCommand.h"

#include <gtest/gtest.h>

using platform::TouchDevice;

namespace {

const std::vector<TouchDevice> kDevices{
    {11, "ELAN Touchscreen", true, std::nullopt},
    {12, "SynPS/2 Synaptics TouchPad", false, std::nullopt},
    {13, "Wacom Finger", true, std::nullopt},
    {14, "Wacom Finger", true, std::nullopt},
    {15, "12", true, std::nullopt},
};

}  // namespace

TEST(MapTouchCommand, TheDeviceByIdByNameOrTheOnlyScreen)
{
    struct Case {
        std::vector<TouchDevice> devices;
        const char* wanted;
        std::int64_t id;    // 0: none chosen
        const char* error;  // its start
    };
    const std::vector<TouchDevice> one{kDevices[0], kDevices[1]};
    const Case cases[] = {
        {one, "", 11, ""},
        {{kDevices[1]}, "", 0, "no touch screen here to map (touchtest --list-screens"},
        {{}, "", 0, "no touch screen here to map"},
        {kDevices, "", 0,
         "4 touch screens here: 'ELAN Touchscreen' (id 11), 'Wacom Finger' (id 13), 'Wacom Finger' (id 14), '12' "
         "(id 15); name one, as in --map-touch=11"},
        {kDevices, "11", 11, ""},
        {kDevices, "12", 12, ""},  // a pad, when asked for by name
        {kDevices, "ELAN Touchscreen", 11, ""},
        {kDevices, "SynPS/2 Synaptics TouchPad", 12, ""},
        {kDevices, "Wacom Finger", 0, "2 touch devices are named 'Wacom Finger' (ids 13, 14); name one by its id"},
        {kDevices, "elan touchscreen", 0, "no touch device named 'elan touchscreen'"},
        {kDevices, "ELAN", 0, "no touch device named 'ELAN'"},
        {kDevices, "4", 0, "no touch device with the id '4'"},
        {kDevices, "99999999999999999999", 0, "no touch device named '99999999999999999999'"},
        {kDevices, "a\nb", 0, "no touch device named 'a\\nb'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.wanted + "] among " + std::to_string(c.devices.size()));
        const app::DeviceChoice choice = app::ChooseTouchDevice(c.devices, c.wanted);
        EXPECT_EQ(choice.device.has_value(), c.id != 0);
        if (choice.device) {
            EXPECT_EQ(choice.device->id, c.id);
        }
        EXPECT_EQ(choice.error.rfind(c.error, 0), 0u) << choice.error;
        EXPECT_EQ(choice.error.empty(), c.id != 0);
        EXPECT_EQ(choice.error.find('\n'), std::string::npos);
    }
}

TEST(MapTouchCommand, TheMatrixAsTheServerHoldsItAndTheSnippetThatKeepsIt)
{
    EXPECT_EQ(app::MatrixText({0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}), "0.5 0 0.5 0 1 0 0 0 1");
    EXPECT_EQ(app::MatrixText({-0.0, -0.6, 1.0 / 3, 0, 1, 0, 0, 0, 1}), "0 -0.600000024 0.333333343 0 1 0 0 0 1");
    // Past a float's range: the largest float, never an undefined conversion.
    EXPECT_EQ(app::MatrixText({1e300, -1e300, 0, 0, 1, 0, 0, 0, 1}), "3.40282347e+38 -3.40282347e+38 0 0 1 0 0 0 1");
    EXPECT_EQ(app::PermanentMappingSnippet("ELAN Touchscreen", "HDMI-1", {0.5, 0, 0.5, 0, 1, 0, 0, 0, 1}),
              "Section \"InputClass\"\n"
              "    Identifier \"touchtest: ELAN Touchscreen on HDMI-1\"\n"
              "    MatchIsTouchscreen \"on\"\n"
              "    MatchProduct \"ELAN Touchscreen\"\n"
              "    Option \"TransformationMatrix\" \"0.5 0 0.5 0 1 0 0 0 1\"\n"
              "EndSection\n");
    // The product name matches a part of the device's: the part before a
    // character a configuration string cannot hold.
    const std::string odd = app::PermanentMappingSnippet("Panel \"X\"\n2", "A", {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_NE(odd.find("    MatchProduct \"Panel \"\n"), std::string::npos) << odd;
}
