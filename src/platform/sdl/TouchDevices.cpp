// Touch devices: the X input devices with a touch class on X11, whose matrix
// the X server applies; SDL's touch devices elsewhere.
#include "platform/TouchDevices.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>
#include <utility>

#include "platform/sdl/System.h"
#include "platform/sdl/X11.h"

namespace platform {

namespace {

constexpr const char* kMatrixProperty = "Coordinate Transformation Matrix";

bool HasXInput2(Display* display)
{
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    // 2.2 is the first version with touch classes.
    int major = 2, minor = 2;
    return XIQueryVersion(display, &major, &minor) == Success && (major > 2 || (major == 2 && minor >= 2));
}

// Whether any RandR output's name begins with `prefix`.
bool HasOutputNamed(Display* display, const char* prefix)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    bool found = false;
    for (int i = 0; resources && i < resources->noutput && !found; ++i) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
            found = output->name && std::strncmp(output->name, prefix, std::strlen(prefix)) == 0;
            XRRFreeOutputInfo(output);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    return found;
}

// XWayland, whichever version: newer servers announce an extension of that
// name; every one names its outputs XWAYLAND0, XWAYLAND1, ... and its seat's
// devices "xwayland-pointer", "xwayland-touch" and so on. All are facts of the
// server connected to, where the environment (WAYLAND_DISPLAY) tells only of
// the session a terminal was started in, which need not be the server's.
bool IsXWayland(Display* display, const XIDeviceInfo* devices, int count)
{
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error)) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (devices[i].name && std::strncmp(devices[i].name, "xwayland-", 9) == 0) {
            return true;
        }
    }
    return HasOutputNamed(display, "XWAYLAND");
}

// The touch class of a device, or null when it has none.
const XITouchClassInfo* TouchClass(const XIDeviceInfo& device)
{
    for (int i = 0; i < device.num_classes; ++i) {
        if (device.classes[i]->type == XITouchClass) {
            return reinterpret_cast<const XITouchClassInfo*>(device.classes[i]);
        }
    }
    return nullptr;
}

std::optional<TouchMatrix> ReadMatrix(Display* display, int device)
{
    const Atom property = XInternAtom(display, kMatrixProperty, True);
    const Atom floatType = XInternAtom(display, "FLOAT", True);
    if (property == None || floatType == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<TouchMatrix> matrix;
    if (XIGetProperty(display, device, property, 0, 9, False, floatType, &type, &format, &items, &after, &data) ==
            Success &&
        data && type == floatType && format == 32 && items == 9) {
        // XI2 hands 32-bit items packed, not widened to longs as core properties are.
        float values[9];
        std::memcpy(values, data, sizeof values);
        matrix.emplace();
        for (int i = 0; i < 9; ++i) {
            (*matrix)[i] = values[i];
        }
    }
    if (data) {
        XFree(data);
    }
    return matrix;
}

TouchDeviceList SdlTouchDevices()
{
    TouchDeviceList list;
    list.mapper = sdl::OnWayland() ? TouchMapper::kCompositor : TouchMapper::kUnknown;
    const int count = SDL_GetNumTouchDevices();
    for (int i = 0; i < count; ++i) {
        const SDL_TouchID id = SDL_GetTouchDevice(i);
        const char* name = SDL_GetTouchName(i);
        list.devices.push_back({static_cast<std::int64_t>(id), name ? name : "",
                                SDL_GetTouchDeviceType(id) != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE, std::nullopt});
    }
    return list;
}

}  // namespace

TouchDeviceList ListTouchDevices()
{
    Display* display = sdl::X11Connection();
    if (!display) {
        return SdlTouchDevices();
    }
    TouchDeviceList list;
    list.desktop =
        RECT{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
    if (!HasXInput2(display)) {
        return list;  // an X server without touch
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    list.mapper = IsXWayland(display, devices, count) ? TouchMapper::kCompositor : TouchMapper::kXServer;
    for (int i = 0; devices && i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        const XITouchClassInfo* touch = TouchClass(device);
        // Master devices carry their slaves' classes; the slaves are the devices.
        if (!touch || device.use == XIMasterPointer || device.use == XIMasterKeyboard) {
            continue;
        }
        list.devices.push_back({device.deviceid, device.name ? device.name : "", touch->mode == XIDirectTouch,
                                ReadMatrix(display, device.deviceid)});
    }
    if (devices) {
        XIFreeDeviceInfo(devices);
    }
    return list;
}

namespace {

// Asked of the window system: finding a name may take a round trip to the X server.
std::string FindTouchDeviceName(std::int64_t device)
{
    // SDL names the devices it reports contacts from, by the id it gives them.
    for (int i = 0, count = SDL_GetNumTouchDevices(); i < count; ++i) {
        if (static_cast<std::int64_t>(SDL_GetTouchDevice(i)) == device) {
            const char* name = SDL_GetTouchName(i);
            if (name && *name) {
                return name;
            }
        }
    }
    for (const TouchDevice& known : ListTouchDevices().devices) {
        if (known.id == device) {
            return known.name;
        }
    }
    return {};
}

}  // namespace

std::string TouchDeviceName(std::int64_t device)
{
    // Asked once per device: the window thread alone asks, one contact at a time.
    static std::vector<std::pair<std::int64_t, std::string>> found;
    for (const auto& [id, name] : found) {
        if (id == device) {
            return name;
        }
    }
    return found.emplace_back(device, FindTouchDeviceName(device)).second;
}

std::optional<TouchMatrix> ReadTouchMatrix(std::int64_t device)
{
    Display* display = sdl::X11Connection();
    if (!display || !HasXInput2(display)) {
        return std::nullopt;
    }
    return ReadMatrix(display, static_cast<int>(device));
}

bool WriteTouchMatrix(std::int64_t device, const TouchMatrix& matrix)
{
    Display* display = sdl::X11Connection();
    if (!display || !HasXInput2(display) || !ReadTouchMatrix(device)) {
        return false;
    }
    const Atom property = XInternAtom(display, kMatrixProperty, False);
    const Atom floatType = XInternAtom(display, "FLOAT", False);
    float values[9];
    for (int i = 0; i < 9; ++i) {
        values[i] = ToFloat(matrix[i]);
    }
    XIChangeProperty(display, static_cast<int>(device), property, floatType, 32, PropModeReplace,
                     reinterpret_cast<unsigned char*>(values), 9);
    // A refusal comes back as an error, which the screen layer's handler lets
    // pass; reading the property back tells whether the server took it.
    XSync(display, False);
    const std::optional<TouchMatrix> written = ReadMatrix(display, static_cast<int>(device));
    if (!written) {
        return false;
    }
    for (int i = 0; i < 9; ++i) {
        if ((*written)[i] != static_cast<double>(values[i])) {
            return false;
        }
    }
    return true;
}

ScreenTurn GetScreenTurn(std::size_t index)
{
    ScreenTurn turn;
    Display* display = sdl::X11Connection();
    if (!display) {
        return turn;
    }
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (monitors && resources && index < static_cast<std::size_t>(count) && monitors[index].noutput > 0) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, monitors[index].outputs[0])) {
            if (output->crtc != None) {
                if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc)) {
                    const Rotation r = crtc->rotation;
                    turn.degrees = (r & RR_Rotate_90) ? 90 : (r & RR_Rotate_180) ? 180 : (r & RR_Rotate_270) ? 270 : 0;
                    turn.reflectX = (r & RR_Reflect_X) != 0;
                    turn.reflectY = (r & RR_Reflect_Y) != 0;
                    XRRFreeCrtcInfo(crtc);
                }
            }
            XRRFreeOutputInfo(output);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    if (monitors) {
        XRRFreeMonitors(monitors);
    }
    return turn;
}

}  // namespace platform
