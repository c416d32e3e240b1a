// The touch screens the system's device manager (udev) knows, with the
// properties that identify each one for good and the calibration matrix udev
// hands to libinput. Only platform/udev/ talks to udev.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One touch screen's event device, as udev describes it. Every text is udev's
// as it stands: the name comes from the device itself, so it may hold any
// byte (quotes, backslashes, line breaks, control characters).
struct UdevTouchScreen {
    std::string sysfsPath;  // the event device in sysfs: /sys/devices/.../input/input5/event5
    std::string eventNode;  // /dev/input/event5
    std::string name;       // the input device's name, as the device reports it; untrusted
    std::string idPath;     // ID_PATH: where it is plugged in; empty when udev has none
    std::string vendorId;   // ID_VENDOR_ID, as udev has it (4 hex digits for USB); empty when none
    std::string productId;  // ID_MODEL_ID, likewise
    // LIBINPUT_CALIBRATION_MATRIX as udev has it ("a b c d e f", unchecked); empty when unset.
    std::string calibrationMatrix;
};

// Every event device udev marks ID_INPUT_TOUCHSCREEN, in the order of their
// event nodes (event2 before event10); empty where udev cannot be reached
// or the system has no libudev.
std::vector<UdevTouchScreen> ListUdevTouchScreens();

}  // namespace platform
