// --map-touch: maps a touch device to the chosen screen for this X session and
// tells how to keep it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TouchDevices.h"

namespace app {

struct DeviceChoice {
    std::optional<platform::TouchDevice> device;
    std::string error;  // why none was chosen, for one line on stderr
};

// The device `wanted` names among `devices`: its id, or its whole name; an
// empty `wanted` is the only direct (screen) device there is.
DeviceChoice ChooseTouchDevice(const std::vector<platform::TouchDevice>& devices, std::string_view wanted);

// The matrix as one line of numbers, each as the server holds it (a float).
std::string MatrixText(const platform::TouchMatrix& matrix);

// What to add to the X server's configuration for the mapping to outlast the
// session: an InputClass section that matches the device by its product name.
std::string PermanentMappingSnippet(const std::string& deviceName, const std::string& screenName,
                                    const platform::TouchMatrix& matrix);

// Where the setting lives for the common compositors, in one line.
std::string CompositorSettingsNote();

// Runs --map-touch for the screen `screenArguments` select (what remains of the
// command line); returns the exit status: 0 mapped, 1 no display, 2 refused.
int RunMapTouch(const std::string& wanted, const std::string& screenArguments);

}  // namespace app
