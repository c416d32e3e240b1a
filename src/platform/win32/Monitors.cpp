// The screens on Windows: EnumDisplayMonitors in the order it gives them, each
// monitor's area in the desktop's physical pixels (the program is per-monitor
// DPI aware, through its manifest) and its size in mm from the EDID.
#include "platform/win32/WindowsApi.h"

#include "platform/win32/Bridge.h"
#include "platform/win32/Utf16.h"
#include "platform/win32/Edid.h"

namespace platform::win32 {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data)
{
    auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
        return TRUE;
    }
    Monitor m;
    m.area = Box{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    m.name = Narrow(info.szDevice);
    if (const std::optional<EdidSize> size = MonitorEdidSize(info.szDevice)) {
        m.widthMm = size->widthMm;
        m.heightMm = size->heightMm;
    }
    monitors.push_back(m);
    return TRUE;
}

}  // namespace

std::vector<Monitor> Monitors()
{
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

}  // namespace platform::win32
