#include "platform/UdevDevices.h"

#include <libudev.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

namespace {

struct UdevUnref {
    void operator()(udev* handle) const { udev_unref(handle); }
    void operator()(udev_enumerate* handle) const { udev_enumerate_unref(handle); }
    void operator()(udev_device* handle) const { udev_device_unref(handle); }
};
using UdevHandle = std::unique_ptr<udev, UdevUnref>;
using EnumerateHandle = std::unique_ptr<udev_enumerate, UdevUnref>;
using DeviceHandle = std::unique_ptr<udev_device, UdevUnref>;

constexpr std::string_view kEventNodePrefix = "/dev/input/event";

std::string Text(const char* value)
{
    return value != nullptr ? std::string(value) : std::string();
}

std::string Property(udev_device* device, const char* name)
{
    return Text(udev_device_get_property_value(device, name));
}

// The event node's number: event2 sorts before event10.
long EventNumber(const std::string& node)
{
    return std::strtol(node.c_str() + kEventNodePrefix.size(), nullptr, 10);
}

// The name lives on the input device above the event device, as its "name"
// attribute; udev's NAME property is the same text in quotes.
std::string DeviceName(udev_device* event)
{
    udev_device* input = udev_device_get_parent_with_subsystem_devtype(event, "input", nullptr);
    if (input == nullptr) {
        return {};
    }
    return Text(udev_device_get_sysattr_value(input, "name"));
}

// The touch screen `device` is, when it is an event device of one.
bool Describe(udev_device* device, UdevTouchScreen& screen)
{
    const std::string node = Text(udev_device_get_devnode(device));
    if (node.rfind(kEventNodePrefix, 0) != 0 || Property(device, "ID_INPUT_TOUCHSCREEN") != "1") {
        return false;  // the input device above it carries the property too, and has no node
    }
    screen.sysfsPath = Text(udev_device_get_syspath(device));
    screen.eventNode = node;
    screen.name = DeviceName(device);
    screen.idPath = Property(device, "ID_PATH");
    screen.vendorId = Property(device, "ID_VENDOR_ID");
    screen.productId = Property(device, "ID_MODEL_ID");
    screen.calibrationMatrix = Property(device, "LIBINPUT_CALIBRATION_MATRIX");
    return true;
}

}  // namespace

std::vector<UdevTouchScreen> ListUdevTouchScreens()
{
    std::vector<UdevTouchScreen> screens;
    const UdevHandle context(udev_new());
    if (!context) {
        return screens;
    }
    const EnumerateHandle enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "input") < 0 ||
        udev_enumerate_add_match_property(enumerate.get(), "ID_INPUT_TOUCHSCREEN", "1") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return screens;
    }
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        const DeviceHandle device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (UdevTouchScreen screen; device && Describe(device.get(), screen)) {
            screens.push_back(std::move(screen));
        }
    }
    std::stable_sort(screens.begin(), screens.end(), [](const UdevTouchScreen& a, const UdevTouchScreen& b) {
        return EventNumber(a.eventNode) < EventNumber(b.eventNode);
    });
    return screens;
}

}  // namespace platform
