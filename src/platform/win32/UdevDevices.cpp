// Windows has no udev: no touch screen is known to it, and a calibration
// there is kept by the system's own touch settings instead.
#include "platform/UdevDevices.h"

namespace platform {

std::vector<UdevTouchScreen> ListUdevTouchScreens()
{
    return {};
}

}  // namespace platform
