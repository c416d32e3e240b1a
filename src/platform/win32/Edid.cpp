/*
 * Finds a monitor's physical size from the EDID bytes kept under its device's registry key.
 * MonitorEdidSize turns the display device's name into a device interface path, FindInterface
 * walks the present monitor interfaces to the device with that path, ReadEdid copies the bytes out
 * and ParseEdidSize decodes them. A failure at any of these stages gives an empty result rather
 * than an error.
 */
#include "platform/win32/Edid.h"

#include "platform/win32/WindowsApi.h"

#include <setupapi.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace platform::win32 {

namespace {

constexpr std::uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kFirstTiming = 54;

// The monitors' device interface class.
constexpr GUID kMonitorInterface = {0xE6F07B5F, 0xEE97, 0x4A90, {0xB0, 0x76, 0x33, 0xF5, 0x7B, 0xF4, 0xEA, 0xA7}};

std::optional<std::vector<std::uint8_t>> ReadEdid(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // SetupDiOpenDevRegKey signals failure with INVALID_HANDLE_VALUE, so a null test would miss
    // it.
    if (key == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> edid(256);
    DWORD size = static_cast<DWORD>(edid.size());
    const LSTATUS status = RegQueryValueExW(key, L"EDID", nullptr, nullptr, edid.data(), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The query sets size to the bytes it stored, so a 128-byte EDID shrinks the vector from 256
    // and the parser gets the true length.
    edid.resize(size);
    return edid;
}

// The device whose interface path is `path`, in `set`.
bool FindInterface(HDEVINFO set, const wchar_t* path, SP_DEVINFO_DATA& device)
{
    SP_DEVICE_INTERFACE_DATA face{};
    face.cbSize = sizeof face;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kMonitorInterface, i, &face); ++i) {
        DWORD needed = 0;
        // This first call only reports the size needed. The extra structure's worth in the buffer
        // keeps the cbSize write in bounds even if needed stays 0.
        SetupDiGetDeviceInterfaceDetailW(set, &face, nullptr, 0, &needed, nullptr);
        std::vector<std::uint8_t> buffer(needed + sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W));
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // cbSize must be the fixed structure's size, not the buffer's, or the call fails.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        device = SP_DEVINFO_DATA{};
        device.cbSize = sizeof device;
        if (SetupDiGetDeviceInterfaceDetailW(set, &face, detail, needed, nullptr, &device) &&
            _wcsicmp(detail->DevicePath, path) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<EdidSize> ParseEdidSize(const std::uint8_t* edid, std::size_t size)
{
    if (size < kBlockSize || !std::equal(kHeader, kHeader + 8, edid)) {
        return std::nullopt;
    }
    const std::uint8_t* timing = edid + kFirstTiming;
    const bool isTiming = timing[0] != 0 || timing[1] != 0;  // a pixel clock, not a display descriptor
    // Byte 14 holds the top four bits of both sizes, width in its high half. Bytes 12 to 14 of
    // 0x58, 0x51, 0x21 give 0x258 = 600 mm by 0x151 = 337 mm.
    const int width = timing[12] | ((timing[14] & 0xF0) << 4);
    const int height = timing[13] | ((timing[14] & 0x0F) << 8);
    if (isTiming && width > 0 && height > 0) {
        return EdidSize{static_cast<double>(width), static_cast<double>(height)};
    }
    // Whole centimetres, so 60 and 34 become 600 by 340 mm; a zero in either gives no size.
    if (edid[21] > 0 && edid[22] > 0) {
        return EdidSize{edid[21] * 10.0, edid[22] * 10.0};
    }
    return std::nullopt;
}

std::optional<EdidSize> MonitorEdidSize(const wchar_t* displayDevice)
{
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof monitor;
    if (!EnumDisplayDevicesW(displayDevice, 0, &monitor, EDD_GET_DEVICE_INTERFACE_NAME)) {
        return std::nullopt;
    }
    HDEVINFO set = SetupDiGetClassDevsW(&kMonitorInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<EdidSize> size;
    SP_DEVINFO_DATA device{};
    if (FindInterface(set, monitor.DeviceID, device)) {
        if (const std::optional<std::vector<std::uint8_t>> edid = ReadEdid(set, device)) {
            size = ParseEdidSize(edid->data(), edid->size());
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return size;
}

}  // namespace platform::win32
