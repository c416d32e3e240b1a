#include "platform/UdevDevices.h"

#include <dlfcn.h>
#include <libudev.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// libudev is opened when the touch screens are first asked for, not at start:
// only calibrating needs it, and a program that never calibrates keeps its
// memory. Every call below goes through this table.
#define TOUCHTEST_UDEV_CALLS(CALL)                                                                                    \
    CALL(udev_new)                                                                                                    \
    CALL(udev_unref) CALL(udev_enumerate_new) CALL(udev_enumerate_unref) CALL(udev_enumerate_add_match_subsystem)     \
        CALL(udev_enumerate_add_match_property) CALL(udev_enumerate_scan_devices) CALL(udev_enumerate_get_list_entry) \
            CALL(udev_list_entry_get_next) CALL(udev_list_entry_get_name) CALL(udev_device_new_from_syspath)          \
                CALL(udev_device_unref) CALL(udev_device_get_property_value)                                          \
                    CALL(udev_device_get_parent_with_subsystem_devtype) CALL(udev_device_get_sysattr_value)           \
                        CALL(udev_device_get_devnode) CALL(udev_device_get_syspath)

struct Udev {
#define TOUCHTEST_UDEV_MEMBER(name) decltype(&::name) name = nullptr;
    TOUCHTEST_UDEV_CALLS(TOUCHTEST_UDEV_MEMBER)
#undef TOUCHTEST_UDEV_MEMBER
};

// The library's calls, or null where the system has no libudev.
const Udev* OpenUdev()
{
    static const std::optional<Udev> opened = []() -> std::optional<Udev> {
        void* library = dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return std::nullopt;
        }
        Udev calls;
        bool complete = true;
#define TOUCHTEST_UDEV_FIND(name)                                            \
    calls.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    complete = complete && calls.name != nullptr;
        TOUCHTEST_UDEV_CALLS(TOUCHTEST_UDEV_FIND)
#undef TOUCHTEST_UDEV_FIND
        return complete ? std::optional<Udev>(calls) : std::nullopt;
    }();
    return opened ? &*opened : nullptr;
}

const Udev& Calls()
{
    return *OpenUdev();
}

struct UdevUnref {
    void operator()(udev* handle) const { Calls().udev_unref(handle); }
    void operator()(udev_enumerate* handle) const { Calls().udev_enumerate_unref(handle); }
    void operator()(udev_device* handle) const { Calls().udev_device_unref(handle); }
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
    return Text(Calls().udev_device_get_property_value(device, name));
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
    udev_device* input = Calls().udev_device_get_parent_with_subsystem_devtype(event, "input", nullptr);
    if (input == nullptr) {
        return {};
    }
    return Text(Calls().udev_device_get_sysattr_value(input, "name"));
}

// The touch screen `device` is, when it is an event device of one.
bool Describe(udev_device* device, UdevTouchScreen& screen)
{
    const std::string node = Text(Calls().udev_device_get_devnode(device));
    if (node.rfind(kEventNodePrefix, 0) != 0 || Property(device, "ID_INPUT_TOUCHSCREEN") != "1") {
        return false;  // the input device above it carries the property too, and has no node
    }
    screen.sysfsPath = Text(Calls().udev_device_get_syspath(device));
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
    const Udev* library = OpenUdev();
    if (library == nullptr) {
        return screens;
    }
    const UdevHandle context(library->udev_new());
    if (!context) {
        return screens;
    }
    const EnumerateHandle enumerate(library->udev_enumerate_new(context.get()));
    if (!enumerate || library->udev_enumerate_add_match_subsystem(enumerate.get(), "input") < 0 ||
        library->udev_enumerate_add_match_property(enumerate.get(), "ID_INPUT_TOUCHSCREEN", "1") < 0 ||
        library->udev_enumerate_scan_devices(enumerate.get()) < 0) {
        return screens;
    }
    for (udev_list_entry* entry = library->udev_enumerate_get_list_entry(enumerate.get()); entry != nullptr;
         entry = library->udev_list_entry_get_next(entry)) {
        const char* path = library->udev_list_entry_get_name(entry);
        const DeviceHandle device(library->udev_device_new_from_syspath(context.get(), path));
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
