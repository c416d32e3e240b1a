// The screens the desktop is made of, and where each lies.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

// Brings up the screen layer. The two values are kept for the caller's sake and
// mean nothing here.
int InitialTouchApi(int reserved, int flags);
// The number of screens; 0 when none can be found.
int GetScreens();
// The area of screen `index` in desktop coordinates, the ones a top-level window
// is placed in. An index with no screen leaves `area` empty (all zeros).
int GetScreenArea(unsigned short index, RECT* area);

namespace platform {

constexpr double kMillimetresPerInch = 25.4;
// The density taken where a screen reports no size, pixels per inch.
constexpr double kFallbackPixelsPerInch = 96.0;

struct ScreenInfo {
    RECT area;
    std::string name;
    // The size the screen reports of itself, mm; 0 where it reports none.
    double widthMm = 0;
    double heightMm = 0;
};

// Every screen, in the order the numbers above count them.
std::vector<ScreenInfo> ListScreens();

// Where no display server describes the screens (offscreen rendering), this is
// the layout the functions above report, an empty one included, until cleared.
void SetScreenLayout(std::vector<ScreenInfo> screens);
void ClearScreenLayout();

}  // namespace platform
