// Menus: loaded from the program's resources and shown as popups over the
// window they belong to.
#pragma once

#include <vector>

#include "platform/ResourceTable.h"
#include "platform/Types.h"

class CWnd;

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

private:
    platform::MenuTemplate m_popup;
    std::vector<CMenu> m_subMenus;
};
