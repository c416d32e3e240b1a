// A popup menu's layout and its behaviour, as a state machine fed with the
// window's messages: opened with no item highlighted; Down highlights the first
// item and Up the last, each wrapping round; Enter picks the highlighted item;
// Escape closes the menu alone; a press outside dismisses it, and a release on
// the item its press landed on picks that item. Nothing here draws or waits.
#pragma once

#include <vector>

#include "platform/ResourceTable.h"
#include "platform/Text.h"
#include "platform/Types.h"

namespace platform {

// Where a popup lies in a client area and how its items are set: its box
// (client pixels), the height of one item (pixels), the first item starting
// one pixel below the box's top, and the items' text.
struct PopupGeometry {
    RECT box;
    int itemHeight;
    int padding;  // pixels from an item's left edge to its text
    FontSpec font;
};

// Lays out `items` opened at `at` in `client`: legible at the screen's size,
// kept inside the window, and with items a fingertip high when `forTouch`.
PopupGeometry LayOutPopup(const RECT& client, const std::vector<MenuItem>& items, CPoint at, bool forTouch);

// How a popup ended.
enum class PopupEnd {
    kOpen,            // it has not
    kChosen,          // an item was picked
    kCancelled,       // Escape
    kPressedOutside,  // a press outside; its release belongs to the menu too
    kYielded,         // a message the window must answer (close, display change, size)
};

class PopupMenu {
public:
    // `forTouch`: opened by a touch, whose finger leaving the items keeps the highlight.
    PopupMenu(const PopupGeometry& geometry, std::vector<MenuItem> items, bool forTouch);

    // One message of the window's, in client pixels. Returns true when what the
    // popup shows changed. Once it has ended, messages change nothing.
    bool Feed(const MSG& msg);

    PopupEnd End() const { return m_end; }
    bool IsOpen() const { return m_end == PopupEnd::kOpen; }
    UINT Chosen() const { return m_chosen; }           // the picked item's id; 0 unless kChosen
    int Highlighted() const { return m_highlighted; }  // -1 for none
    const PopupGeometry& Geometry() const { return m_geometry; }
    const std::vector<MenuItem>& Items() const { return m_items; }

private:
    int ItemAt(CPoint p) const;  // -1 off the items
    bool Hover(CPoint p);
    bool Press(CPoint p);
    bool Release(CPoint p);
    bool Key(WPARAM key);
    bool Highlight(int item);
    bool Close(PopupEnd end, int item = -1);

    PopupGeometry m_geometry;
    std::vector<MenuItem> m_items;
    bool m_forTouch;
    PopupEnd m_end = PopupEnd::kOpen;
    UINT m_chosen = 0;
    int m_highlighted = -1;
    int m_pressed = -1;  // the item the last press landed on
};

}  // namespace platform
