// Touch and pen on Windows: a pointer's data for its WM_POINTER message, and
// the touch devices. The calls are looked up as the program runs, since a
// system without them (Wine, for one) would not start a program importing them.
#include "platform/win32/Window.h"

#include "platform/win32/Utf16.h"

#include <utility>

namespace platform::win32 {

namespace {

// Gives null when user32.dll lacks the function, so each caller tests the result before calling
// it. The module is already loaded in a program with windows; GetModuleHandleW takes no reference
// that would need releasing.
template <typename Call>
Call User32(const char* name)
{
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Gives nothing when the system lacks the call or the call fails, for instance for an id that is
// no longer valid. The position is in screen pixels, so it needs converting before it is used as a
// client position.
std::optional<PointerSample> SystemPointer(std::uint32_t id)
{
    using GetInfo = BOOL(WINAPI*)(UINT32, POINTER_INFO*);
    static const GetInfo get = User32<GetInfo>("GetPointerInfo");
    POINTER_INFO info{};
    if (!get || !get(id, &info)) {
        return std::nullopt;
    }
    PointerSample sample;
    sample.id = info.pointerId;
    sample.device = reinterpret_cast<std::int64_t>(info.sourceDevice);
    sample.x = info.ptPixelLocation.x;
    sample.y = info.ptPixelLocation.y;
    sample.time = info.dwTime;
    sample.primary = (info.pointerFlags & POINTER_FLAG_PRIMARY) != 0;
    sample.inContact = (info.pointerFlags & POINTER_FLAG_INCONTACT) != 0;
    sample.canceled = (info.pointerFlags & POINTER_FLAG_CANCELED) != 0;
    // A pen counts as touch here; a mouse still yields a sample, with isTouch false.
    sample.isTouch = info.pointerType == PT_TOUCH || info.pointerType == PT_PEN;
    return sample;
}

// The one replaceable source of pointer data, shared by SetPointerQuery and QueryPointer. It is
// made at first use, so it is ready even for a call during static initialisation. Nothing locks
// it.
PointerQuery& Query()
{
    static PointerQuery query = SystemPointer;
    return query;
}

// The monitor's place in the enumeration, counted from 0, or -1 when it is not found, as for a
// null handle.
int MonitorIndex(HMONITOR monitor)
{
    struct Search {
        HMONITOR wanted;
        int index = -1;
        int seen = 0;
    } search{monitor};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR each, HDC, RECT*, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (each == s->wanted) {
                s->index = s->seen;
            }
            ++s->seen;
            // Going on after a match is harmless: the index is already stored and only the count
            // still moves.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.index;
}

}  // namespace

void SetPointerQuery(PointerQuery query)
{
    // An empty query puts the system's own back, so QueryPointer does not meet an empty function,
    // which would throw.
    Query() = query ? std::move(query) : PointerQuery(SystemPointer);
}

std::optional<PointerSample> QueryPointer(std::uint32_t id)
{
    return Query()(id);
}

std::vector<PointerDevice> PointerDevices()
{
    using GetDevices = BOOL(WINAPI*)(UINT32*, POINTER_DEVICE_INFO*);
    static const GetDevices get = User32<GetDevices>("GetPointerDevices");
    UINT32 count = 0;
    // The first call, without a buffer, only asks for the number of devices; the second fills an
    // array of that size. A failure of either gives an empty list, the same as having no devices.
    if (!get || !get(&count, nullptr) || count == 0) {
        return {};
    }
    std::vector<POINTER_DEVICE_INFO> infos(count);
    if (!get(&count, infos.data())) {
        return {};
    }
    std::vector<PointerDevice> devices;
    for (UINT32 i = 0; i < count; ++i) {
        const POINTER_DEVICE_INFO& info = infos[i];
        // Other kinds, such as touchpads, are left out.
        if (info.pointerDeviceType != POINTER_DEVICE_TYPE_TOUCH &&
            info.pointerDeviceType != POINTER_DEVICE_TYPE_INTEGRATED_PEN &&
            info.pointerDeviceType != POINTER_DEVICE_TYPE_EXTERNAL_PEN) {
            continue;
        }
        PointerDevice device;
        device.handle = reinterpret_cast<std::int64_t>(info.device);
        device.name = Narrow(info.productString);
        // An external pen works on a tablet apart from the screen, so it alone is not direct.
        device.direct = info.pointerDeviceType != POINTER_DEVICE_TYPE_EXTERNAL_PEN;
        device.monitor = MonitorIndex(info.monitor);
        devices.push_back(std::move(device));
    }
    return devices;
}

}  // namespace platform::win32
