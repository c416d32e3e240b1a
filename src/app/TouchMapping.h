// Which screen a touch device drives: its transformation matrix read against
// the desktop and the screens; the warning when none drives the chosen one;
// and the matrix that maps a device to a screen.
#pragma once

#include <string>
#include <vector>

#include "platform/Screens.h"
#include "platform/TouchDevices.h"

namespace app {

enum class Coverage {
    kScreen,         // one screen, to within 1 % of its size at each edge
    kAllScreens,     // the whole desktop, with more than one screen on it
    kPartOfScreens,  // some of one or more screens, no screen exactly
    kNoScreen,       // nothing of any screen
    kUnknown,        // no matrix, or one that maps to no area
};

struct TouchMapping {
    Coverage coverage = Coverage::kUnknown;
    std::vector<std::size_t> screens;  // the screens covered, or touched for kPartOfScreens, in order
    // The bounding box of the area covered, in desktop pixels; empty for kUnknown.
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where `matrix` puts a device on a desktop of area `desktop` (the area whose
// fractions the matrix yields) with these screens. Any matrix is safe: one with
// NaN or infinities, a singular one, or one that maps through infinity is
// unknown; a desktop without screens has no screen.
TouchMapping MapTouchDevice(const std::optional<platform::TouchMatrix>& matrix, const RECT& desktop,
                            const std::vector<platform::ScreenInfo>& screens);

// "screen 2 (HDMI-1)", "all screens (spread over the whole desktop)",
// "part of screens 1 and 2", "no screen" or "unknown".
std::string DescribeMapping(const TouchMapping& mapping, const std::vector<platform::ScreenInfo>& screens);

// "screen 2 (HDMI-1)", or "screen 2" for a screen without a name.
std::string ScreenLabel(std::size_t index, const std::vector<platform::ScreenInfo>& screens);

// The matrix that maps a device onto `screen` of `desktop`, turned with the
// screen so that the panel's own corners land on the picture's.
platform::TouchMatrix MatrixForScreen(const RECT& screen, const RECT& desktop, const platform::ScreenTurn& turn = {});

// The one line for stderr when no direct touch device drives screen `chosen`,
// ending in '\n'; empty when one does, when there is no direct device, when any
// direct device's mapping is unknown, or when the X server is not the one that maps.
std::string TouchMappingWarning(const platform::TouchDeviceList& list, std::size_t chosen,
                                const std::vector<platform::ScreenInfo>& screens);

}  // namespace app
