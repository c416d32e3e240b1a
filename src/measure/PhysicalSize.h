// The screen's physical size, which turns client pixels into millimetres.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Screens.h"

namespace measure {

// A size in millimetres, as a monitor reports it or a user states it.
struct Millimetres {
    double width;   // mm
    double height;  // mm
};

// Pixels per inch assumed when the size is unknown, so that limits stated in
// millimetres still mean something on an ordinary screen.
using platform::kFallbackPixelsPerInch;
using platform::kMillimetresPerInch;

// The widest pixel aspect (mm per pixel across over mm per pixel down, or its
// inverse) taken as a real size. Panels have square pixels to within a few
// percent; a monitor that reports its picture's aspect, or a size rounded to
// whole centimetres on a small panel, stays well inside 1.25, while a size
// that belongs to another mode or another monitor usually falls outside it.
constexpr double kMaxPixelAspect = 1.25;

// Sizes past this are taken as nonsense, mm (10 m).
constexpr double kMaxMillimetres = 10000.0;

class PhysicalSize {
public:
    // Unknown: 96 pixels per inch on both axes.
    PhysicalSize() = default;

    // A monitor of widthMm x heightMm showing widthPx x heightPx; unknown when
    // either size is 0 or not finite, or its pixels are wildly non-square.
    static PhysicalSize FromMillimetres(Millimetres size, int widthPx, int heightPx);

    bool Known() const { return m_known; }
    // mm per client pixel across and down.
    double MmPerPixelX() const { return m_mmPerPixelX; }
    double MmPerPixelY() const { return m_mmPerPixelY; }
    // The size it was made from (mm); nothing when unknown.
    std::optional<Millimetres> Size() const;

private:
    bool m_known = false;
    double m_widthMm = 0;
    double m_heightMm = 0;
    double m_mmPerPixelX = kMillimetresPerInch / kFallbackPixelsPerInch;
    double m_mmPerPixelY = kMillimetresPerInch / kFallbackPixelsPerInch;
};

// "WIDTHxHEIGHT" in millimetres, decimals allowed ("344.2x193.5"): nothing for
// anything else, a zero, a negative or one past kMaxMillimetres.
std::optional<Millimetres> ParsePanelSize(std::string_view text);

}  // namespace measure
