// Touch devices on Windows: the pointer devices Windows lists. Windows maps a
// panel to its screen itself (the tablet settings), so no device has a matrix
// and none can be written.
#include "platform/TouchDevices.h"

#include <map>

#include "platform/win32/Bridge.h"

namespace platform {

TouchDeviceList ListTouchDevices()
{
    TouchDeviceList list;
    list.mapper = TouchMapper::kSystem;
    for (const win32::PointerDevice& device : win32::PointerDevices()) {
        list.devices.push_back(TouchDevice{device.handle, device.name, device.direct, std::nullopt});
    }
    return list;
}

std::string TouchDeviceName(std::int64_t device)
{
    static auto& names = *new std::map<std::int64_t, std::string>;
    auto it = names.find(device);
    if (it == names.end()) {
        std::string name;
        for (const win32::PointerDevice& each : win32::PointerDevices()) {
            if (each.handle == device) {
                name = each.name;
            }
        }
        it = names.emplace(device, name).first;
    }
    return it->second;
}

std::optional<TouchMatrix> ReadTouchMatrix(std::int64_t)
{
    return std::nullopt;
}

bool WriteTouchMatrix(std::int64_t, const TouchMatrix&)
{
    return false;
}

ScreenTurn GetScreenTurn(std::size_t)
{
    return ScreenTurn{};
}

}  // namespace platform
