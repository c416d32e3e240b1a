// Menus: loaded from the program's resources and shown as popups over the
// window they belong to.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

class CWnd;

namespace platform {

struct MenuItem {
    UINT id = 0;
    std::string text;
};

struct MenuTemplate {
    std::string title;
    std::vector<MenuItem> items;
};

}  // namespace platform

class CMenu {
public:
    // A menu resource: one or more popups.
    BOOL LoadMenu(UINT resourceId);
    CMenu* GetSubMenu(int position);
    BOOL DestroyMenu();

    // Shows the popup with its top-left corner at (x, y), desktop pixels, over
    // `owner`, and returns once it closes; the chosen item's id reaches the owner
    // afterwards as WM_COMMAND. The menu is drawn over the window and what lay
    // under it is put back when it closes.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* exclude = nullptr);

    const std::vector<platform::MenuItem>& Items() const { return m_popup.items; }

private:
    platform::MenuTemplate m_popup;
    std::vector<CMenu> m_subMenus;
};

namespace platform {

// Where a popup lies in a client area of `client`, opened at `at`: its box
// (client pixels) and the height of one item, the first item starting one pixel
// below the box's top.
struct PopupGeometry {
    RECT box;
    int itemHeight;
};
PopupGeometry LayOutPopup(const RECT& client, const std::vector<MenuItem>& items, CPoint at, bool forTouch);

// Runs a popup over `owner` at client point `at` until it closes: the chosen
// id, or 0. `forTouch` sizes its items for a finger.
UINT RunPopupMenu(CWnd& owner, const std::vector<MenuItem>& items, CPoint at, bool forTouch);

}  // namespace platform
