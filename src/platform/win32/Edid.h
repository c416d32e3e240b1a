// A monitor's size as its EDID gives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::win32 {

struct EdidSize {
    double widthMm = 0;
    double heightMm = 0;
};

// The image size of an EDID block: the first detailed timing's mm, else the
// basic block's cm; nothing for a block that is no EDID or gives no size.
std::optional<EdidSize> ParseEdidSize(const std::uint8_t* edid, std::size_t size);

// The EDID Windows keeps for the monitor on a display device ("\\.\DISPLAY1"),
// through the monitor's device interface; nothing where it keeps none.
std::optional<EdidSize> MonitorEdidSize(const wchar_t* displayDevice);

}  // namespace platform::win32
