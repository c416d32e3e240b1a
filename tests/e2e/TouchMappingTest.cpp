// Touch devices on a real X server (SpineTest has the listing without any):
// --map-touch refused where there is none to map, and the matrix read and
// written through the platform on a device every server has that carries it
// (the XTest pointer), since no server here can make a touch device of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/TouchMapping.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/TouchDevices.h"
#include "tests/e2e/XSession.h"

// Last: Xlib's macros (None, Status) would clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include "tests/e2e/XInputDevices.h"

using namespace e2e;

namespace {

constexpr platform::TouchMatrix kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::vector<float> Floats(const platform::TouchMatrix& m)
{
    return std::vector<float>(m.begin(), m.end());
}

// A server of two monitors side by side, and its XTest pointer, which has the
// matrix but is no touch device.
class TouchMappingX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ok());
        x.SetMonitors({RECT{0, 0, 640, 720}, RECT{640, 0, 1280, 720}});
        pointer = DeviceNamed(x.Connection(), "Virtual core XTEST pointer");
        ASSERT_NE(pointer, 0);
    }

    XServer x{1280, 720};
    int pointer = 0;
};

}  // namespace

TEST_F(TouchMappingX, MapTouchIsRefusedWhereThereIsNothingToMapAndChangesNothing)
{
    const std::vector<float> before = MatrixSeenBy(x.Connection(), pointer);
    ASSERT_EQ(before, Floats(kIdentity));
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
        int status = 2;  // refused; a screen that is not there: could not run
    };
    const std::string id = std::to_string(pointer);
    const Case cases[] = {
        {{"--map-touch"},
         "touchtest: no touch screen here to map (touchtest --list-screens lists the touch devices)\n"},
        {{"--map-touch", "-2"},
         "touchtest: no touch screen here to map (touchtest --list-screens lists the touch devices)\n"},
        // The XTest pointer has the matrix but is no touch device.
        {{"--map-touch=" + id, "-2"},
         "touchtest: no touch device with the id '" + id + "' (touchtest --list-screens lists the touch devices)\n"},
        {{"--map-touch=Virtual core XTEST pointer"},
         "touchtest: no touch device named 'Virtual core XTEST pointer' (touchtest --list-screens lists the touch "
         "devices)\n"},
        // The screens there are, named, to choose from.
        {{"--map-touch", "-4"},
         "touchtest: no screen -4 to map a touch device to; the screens are 1 (A, 640x720 at 0,0), "
         "2 (B, 640x720 at 640,0), 3 (screen, 1280x720 at 0,0)\n",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        Program program(x.Name(), c.arguments);
        EXPECT_EQ(program.Wait(), c.status);
        EXPECT_EQ(program.Stderr(), c.error);
        EXPECT_EQ(program.Stdout(), "");
        EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), before);
    }
}

// The platform's own reading and writing, in this process, against what
// another client of the server sees.
TEST_F(TouchMappingX, TheMatrixIsReadAndWrittenForThisSession)
{
    setenv("DISPLAY", x.Name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    ASSERT_TRUE(platform::InitWindowSystem(error)) << error;
    InitialTouchApi(0, -1);

    EXPECT_EQ(platform::ReadTouchMatrix(pointer), kIdentity);
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    ASSERT_EQ(screens.size(), 3u);  // A, B and the server's own for the whole root
    const platform::TouchDeviceList list = platform::ListTouchDevices();
    EXPECT_EQ(list.mapper, platform::TouchMapper::kXServer);
    EXPECT_TRUE(list.devices.empty());
    EXPECT_EQ(list.desktop, (RECT{0, 0, 1280, 720}));
    EXPECT_EQ(platform::GetScreenTurn(1).degrees, 0);

    // Mapped to the second screen, turned: another client sees the same
    // numbers, and they read back as that screen.
    const platform::TouchMatrix second = app::MatrixForScreen(screens[1].area, list.desktop, {270, false, false});
    ASSERT_TRUE(platform::WriteTouchMatrix(pointer, second));
    EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), Floats(second));
    const std::optional<platform::TouchMatrix> read = platform::ReadTouchMatrix(pointer);
    ASSERT_TRUE(read);
    const app::TouchMapping mapping = app::MapTouchDevice(read, list.desktop, screens);
    EXPECT_EQ(app::DescribeMapping(mapping, screens), "screen 2 (B)");

    ASSERT_TRUE(platform::WriteTouchMatrix(pointer, kIdentity));
    EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), Floats(kIdentity));

    // A device that does not exist: nothing to read, nothing written. (The
    // server gives every device of its own the property, so none lacks it here.)
    EXPECT_FALSE(platform::ReadTouchMatrix(pointer + 1000));
    EXPECT_FALSE(platform::WriteTouchMatrix(pointer + 1000, kIdentity));
    EXPECT_EQ(platform::TouchDeviceName(pointer), "");
    platform::QuitWindowSystem();
}
