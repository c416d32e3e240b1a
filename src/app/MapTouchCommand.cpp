/*
 * Maps one touch device to one screen by writing a matrix to the X server, then prints a
 * configuration section that keeps the mapping. RunMapTouch brackets the work with
 * InitWindowSystem and QuitWindowSystem. In between, MapChosen settles the screen, then who maps
 * touch devices here, then the device, and the first of these that fails ends the run with a line
 * on stderr. WriteMapping makes its own checks before it writes. The matrix it prints is the one
 * it wrote, so the session and the printed section agree.
 */
#include "app/MapTouchCommand.h"

#include <cstdio>

#include "app/Messages.h"
#include "app/ScreenListing.h"
#include "app/ScreenSelection.h"
#include "app/TouchMapping.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"

namespace app {

namespace {

constexpr int kRefused = 2;
constexpr int kNoDisplay = 4;     // could not run, as in every other mode
constexpr int kNoSuchScreen = 4;  // could not run, as a guided check on a screen that is not there

std::string Label(const platform::TouchDevice& device)
{
    return std::string("'") + EscapeForMessage(device.name) + "' (id " + std::to_string(device.id) + ")";
}

// True for 1 to 18 digits and nothing else; a longer run of digits is treated as a device name.
bool IsNumber(std::string_view text)
{
    if (text.empty() || text.size() > 18) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The choice when the command line names no device. Pads are passed over, and exactly one direct
// device must remain. The pointers refer into `devices`; the result holds its own copy.
DeviceChoice OnlyScreenDevice(const std::vector<platform::TouchDevice>& devices)
{
    std::vector<const platform::TouchDevice*> direct;
    for (const platform::TouchDevice& device : devices) {
        if (device.direct) {
            direct.push_back(&device);
        }
    }
    if (direct.empty()) {
        return {std::nullopt, "no touch screen here to map (touchtest --list-screens lists the touch devices)"};
    }
    if (direct.size() > 1) {
        std::string names;
        for (const platform::TouchDevice* device : direct) {
            names += (names.empty() ? "" : ", ") + Label(*device);
        }
        // The example in the message uses the first device's id, so it can be typed as it stands.
        return {std::nullopt, std::to_string(direct.size()) + " touch screens here: " + names +
                                  "; name one, as in --map-touch=" + std::to_string(direct.front()->id)};
    }
    return {*direct.front(), {}};
}

// An X configuration string holds no double quote and no line break; the
// product name matches as a part of the device's name, so the part before one serves.
std::string ConfigString(const std::string& text)
{
    std::string cut;
    for (char c : text) {
        // The text ends at the first such byte: a name like `Pen 10" Touch` gives `Pen 10`. The
        // cast matters for UTF-8 names, since bytes from 0x80 up would be negative as a signed
        // char and end the text too.
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            break;
        }
        cut += c;
    }
    return cut;
}

void PrintCompositorRefusal()
{
    std::fprintf(stderr, "touchtest: the Wayland compositor maps touch devices to screens here, not the X server; %s\n",
                 CompositorSettingsNote().c_str());
}

}  // namespace

// Ids are compared as text, so "7" finds id 7 but "07" does not. A `wanted` that IsNumber accepts
// is matched against ids alone, which means a device with such a name cannot be chosen by it.
// Names must match whole, byte for byte. Anything but exactly one match gives an error and no
// device.
DeviceChoice ChooseTouchDevice(const std::vector<platform::TouchDevice>& devices, std::string_view wanted)
{
    if (wanted.empty()) {
        return OnlyScreenDevice(devices);
    }
    std::vector<const platform::TouchDevice*> found;
    for (const platform::TouchDevice& device : devices) {
        if (IsNumber(wanted) ? std::to_string(device.id) == wanted : device.name == wanted) {
            found.push_back(&device);
        }
    }
    const std::string shown = std::string("'") + EscapeForMessage(wanted) + "'";
    if (found.empty()) {
        return {std::nullopt, std::string("no touch device ") + (IsNumber(wanted) ? "with the id " : "named ") + shown +
                                  " (touchtest --list-screens lists the touch devices)"};
    }
    // Identical panels can share a name, so the message lists their ids, which is what the user
    // needs to tell them apart.
    if (found.size() > 1) {
        std::string ids;
        for (const platform::TouchDevice* device : found) {
            ids += (ids.empty() ? "" : ", ") + std::to_string(device->id);
        }
        return {std::nullopt, std::to_string(found.size()) + " touch devices are named " + shown + " (ids " + ids +
                                  "); name one by its id, as in --map-touch=" + std::to_string(found.front()->id)};
    }
    return {*found.front(), {}};
}

std::string MatrixText(const platform::TouchMatrix& matrix)
{
    std::string text;
    for (double value : matrix) {
        char number[32];
        // Nine significant digits are enough to read a float back unchanged. Adding 0.0 turns a
        // negative zero into plain 0; MatrixForScreen produces such zeros when it reflects an
        // axis.
        std::snprintf(number, sizeof number, "%.9g", static_cast<double>(platform::ToFloat(value)) + 0.0);
        text += text.empty() ? "" : " ";
        text += number;
    }
    return text;
}

std::string PermanentMappingSnippet(const std::string& deviceName, const std::string& screenName,
                                    const platform::TouchMatrix& matrix)
{
    // Both names pass through ConfigString because they land inside double quotes, where a quote
    // of their own would end the value early.
    const std::string product = ConfigString(deviceName);
    return "Section \"InputClass\"\n"
           "    Identifier \"touchtest: " +
           product + " on " + ConfigString(screenName) +
           "\"\n"
           "    MatchIsTouchscreen \"on\"\n"
           "    MatchProduct \"" +
           product +
           "\"\n"
           "    Option \"TransformationMatrix\" \"" +
           MatrixText(matrix) +
           "\"\n"
           "EndSection\n";
}

std::string CompositorSettingsNote()
{
    return "the setting lives in the compositor: GNOME, the output key of org.gnome.desktop.peripherals.touchscreen "
           "at /org/gnome/desktop/peripherals/touchscreens/VENDOR:PRODUCT/; KDE Plasma, System Settings > "
           "Touchscreen; sway, input <identifier> map_to_output <output>; Weston, seat= in the output's [output] "
           "section of weston.ini, with the device put in that seat by the udev property WL_SEAT";
}

namespace {

// Maps `device` to screen `index` and says so; the exit status.
int WriteMapping(const platform::TouchDeviceList& list, const platform::TouchDevice& device,
                 const std::vector<platform::ScreenInfo>& screens, std::size_t index)
{
    if (!device.matrix) {
        std::fprintf(stderr, "touchtest: %s has no Coordinate Transformation Matrix: its X driver places it itself\n",
                     Label(device).c_str());
        return kRefused;
    }
    // The matrix expresses the screen as fractions of the desktop. For an empty desktop
    // MatrixForScreen would fall back to the identity, which spreads the device over the whole
    // desktop instead of the chosen screen.
    if (CRect(list.desktop).IsRectEmpty()) {
        std::fputs("touchtest: the X server tells no desktop size to map the device in\n", stderr);
        return kRefused;
    }
    // The same index picks the area and the turn, so it has to be a position in the list from
    // platform::ListScreens.
    const platform::TouchMatrix matrix =
        MatrixForScreen(screens[index].area, list.desktop, platform::GetScreenTurn(index));
    if (!platform::WriteTouchMatrix(device.id, matrix)) {
        std::fprintf(stderr, "touchtest: the X server did not take the matrix for %s; nothing was changed\n",
                     Label(device).c_str());
        return kRefused;
    }
    std::printf(
        "Mapped %s to %s for this X session: Coordinate Transformation Matrix %s\n"
        "It holds until the X server restarts or the device is plugged in again. To keep it, put this in\n"
        "/etc/X11/xorg.conf.d/99-touchtest.conf (it serves while the screens keep this layout):\n%s",
        Label(device).c_str(), ScreenLabel(index, screens).c_str(), MatrixText(matrix).c_str(),
        PermanentMappingSnippet(device.name, screens[index].name, matrix).c_str());
    return 0;
}

// The device and screen, chosen; the exit status.
int MapChosen(const std::string& wanted, const std::string& screenArguments)
{
    const std::vector<platform::ScreenInfo> screens = platform::ListScreens();
    const ScreenChoice screen = SelectScreen(screenArguments, static_cast<int>(screens.size()));
    // SelectScreen calls the first screen usable when no dash is given, even with a count of 0, so
    // the empty list needs its own test. `asked` is empty in that case, and "-1" stands for the
    // first screen in the message.
    if (screens.empty() || !screen.usable) {
        std::fputs(NoSuchScreenLine(screen.asked.empty() ? "-1" : screen.asked, "to map a touch device to", screens)
                       .c_str(),
                   stderr);
        return kNoSuchScreen;
    }
    const platform::TouchDeviceList list = platform::ListTouchDevices();
    // Each mapper other than the X server is turned down before a device is looked up, because the
    // matrix is an X server property and would have nowhere to go.
    if (list.mapper == platform::TouchMapper::kCompositor) {
        PrintCompositorRefusal();
        return kRefused;
    }
    if (list.mapper == platform::TouchMapper::kSystem) {
        std::fputs("touchtest: Windows maps touch screens to displays itself: in Control Panel, Tablet PC "
                   "Settings, choose Setup and touch the screen it names; nothing was changed\n",
                   stderr);
        return kRefused;
    }
    if (list.mapper != platform::TouchMapper::kXServer) {
        std::fputs("touchtest: no X server maps touch devices here, so there is nothing to map\n", stderr);
        return kRefused;
    }
    const DeviceChoice choice = ChooseTouchDevice(list.devices, wanted);
    if (!choice.device) {
        std::fprintf(stderr, "touchtest: %s\n", choice.error.c_str());
        return kRefused;
    }
    // The cast is sound here: a usable choice from a list that is not empty has an index from 0 to
    // size - 1.
    return WriteMapping(list, *choice.device, screens, static_cast<std::size_t>(screen.index));
}

}  // namespace

int RunMapTouch(const std::string& wanted, const std::string& screenArguments)
{
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        // The same reason and advice as for listing, for this command.
        const std::string message = NoDisplayMessage(CurrentDisplayEnvironment(), true);
        // NoDisplayMessage puts this text first when `listing` is true. It is cut off so the line
        // names mapping instead; rfind from position 0 tests the start alone, and a message that
        // begins otherwise is kept whole. The message brings its own newline.
        const std::string listing = "touchtest: cannot list the screens: ";
        std::fprintf(stderr, "touchtest: cannot map a touch device: %s",
                     message.substr(message.rfind(listing, 0) == 0 ? listing.size() : 0).c_str());
        return kNoDisplay;
    }
    InitialTouchApi(0, -1);
    // MapChosen returns a status for its refusals rather than exiting, so QuitWindowSystem follows
    // on those paths too.
    const int status = MapChosen(wanted, screenArguments);
    platform::QuitWindowSystem();
    return status;
}

}  // namespace app
