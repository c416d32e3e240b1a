// X input devices as another client sees them, for the tests of device
// matrices: a device's id by its name, and its Coordinate Transformation
// Matrix read and set over the test's own connection.
#pragma once

#include <cstring>
#include <vector>

// Last: Xlib's macros (None, Status) would clash with names in the includer.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace e2e {

// The id of the device named `name`; 0 when there is none.
inline int DeviceNamed(Display* display, const char* name)
{
    int count = 0, id = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].name && std::strcmp(devices[i].name, name) == 0) {
            id = devices[i].deviceid;
        }
    }
    XIFreeDeviceInfo(devices);
    return id;
}

// The matrix as another client reads it, through its own connection.
inline std::vector<float> MatrixSeenBy(Display* display, int device)
{
    const Atom property = XInternAtom(display, "Coordinate Transformation Matrix", True);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::vector<float> values;
    if (property != None &&
        XIGetProperty(display, device, property, 0, 9, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success &&
        data && format == 32 && items == 9) {
        values.resize(9);
        std::memcpy(values.data(), data, 9 * sizeof(float));
    }
    if (data) {
        XFree(data);
    }
    return values;
}

// Sets the matrix as another client would (xinput set-prop does the same).
inline void SetMatrixAs(Display* display, int device, std::vector<float> values)
{
    const Atom property = XInternAtom(display, "Coordinate Transformation Matrix", False);
    XIChangeProperty(display, device, property, XInternAtom(display, "FLOAT", False), 32, PropModeReplace,
                     reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
    XSync(display, False);
}

}  // namespace e2e
