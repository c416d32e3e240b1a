// A panel of text rows shown over a window until any key, click or tap: the
// pixels under it are saved while it is open and put back when it closes, as
// under a popup menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/Types.h"

class CWnd;

namespace platform {

// A square at a row's left edge that gives its verdict at a glance.
enum class OverlayMark { kNone, kPass, kFail, kMissing };

struct OverlayRow {
    std::string text;
    OverlayMark mark = OverlayMark::kNone;
};

// The panel's colours, 0x00RRGGBB.
constexpr std::uint32_t kOverlayFace = 0x101010;
constexpr std::uint32_t kOverlayFrame = 0xC0C0C0;
constexpr std::uint32_t kOverlayText = 0xFFFFFF;
constexpr std::uint32_t kOverlayPass = 0x30C050;
constexpr std::uint32_t kOverlayFail = 0xE03030;
constexpr std::uint32_t kOverlayMissing = 0x808080;

// Where the panel lies in a client area: its box, centred and kept inside,
// with a 1-pixel frame; row i's top is box.top + 1 + padding + i * rowHeight,
// and one line of text further down for each line a row above it wraps onto.
struct OverlayGeometry {
    RECT box;
    int rowHeight;  // pixels, of a row of one line
    int padding;    // pixels, inside the frame and between a mark and its text
    int markSize;   // pixels, the verdict square's side
    FontSpec font;
    std::vector<int> rowLines;                // lines each row's text takes; 1 for a row not listed
    double minimumPx = kLegiblePixels;        // the text's legible minimum (platform::FitText)
};

// A panel as wide as its widest row where the client area allows; in a
// narrower one the rows wrap, in order, while the panel still fits the area's
// height, and the rows left are fitted to one line each (platform::FitText).
OverlayGeometry LayOutOverlay(const RECT& client, const std::vector<OverlayRow>& rows,
                              double minimumPx = kLegiblePixels);
// Row i's band across the panel, and its verdict square inside it.
RECT OverlayRowBox(const OverlayGeometry& g, int row);
RECT OverlayMarkBox(const OverlayGeometry& g, int row);

// Shows `rows` over `owner` until a key, a button or a contact goes down, and
// returns that message, which nothing else receives (a click's release is
// ignored as well); a close, size or display change ends it too and is posted
// to the window. Returns a message of 0 when the window cannot show it.
// Its text is fitted down to `minimumPx`, no smaller (platform::LegibleMinimum).
MSG RunOverlay(CWnd& owner, const std::vector<OverlayRow>& rows, double minimumPx = kLegiblePixels);

}  // namespace platform
