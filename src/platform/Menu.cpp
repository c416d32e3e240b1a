// Menus from the program's resources, and popups drawn over their window: the
// pixels under a popup are saved while it is open and put back when it closes.
// What the popup does with each message is platform/PopupMenu's.
#include "platform/Menu.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "platform/SurfacePatch.h"
#include "platform/Text.h"
#include "platform/Wnd.h"

namespace {

constexpr std::uint32_t kMenuFace = 0xF4F4F4;
constexpr std::uint32_t kMenuText = 0x000000;
constexpr std::uint32_t kHighlight = 0x1E50A0;
constexpr std::uint32_t kHighlightText = 0xFFFFFF;
constexpr std::uint32_t kFrame = 0x404040;

void DrawItem(platform::Surface& s, const platform::PopupGeometry& g, const platform::MenuItem& item, int index,
              bool lit)
{
    const RECT& b = g.box;
    const int top = b.top + 1 + index * g.itemHeight;
    const RECT row{b.left + 1, top, b.right - 1, std::min(top + g.itemHeight, b.bottom - 1)};
    Fill(s, row, lit ? kHighlight : kMenuFace);
    platform::TextStyle style;
    style.font = g.font;
    style.textColour = lit ? kHighlightText : kMenuText;
    style.opaque = false;
    const int textTop = top + (g.itemHeight - platform::LineHeight(g.font)) / 2;
    platform::DrawText(s, row, row.left + g.padding, textTop, item.text, style);
}

void Draw(platform::Surface& s, const platform::PopupMenu& menu)
{
    Fill(s, menu.Geometry().box, kFrame);
    for (std::size_t i = 0; i < menu.Items().size(); ++i) {
        DrawItem(s, menu.Geometry(), menu.Items()[i], static_cast<int>(i), static_cast<int>(i) == menu.Highlighted());
    }
}

// Runs a popup over `owner` at client point `at` until it closes: the chosen
// id, or 0. Opened by touch, its items fit a finger. A message that is not the
// menu's closes it and is posted to the window.
UINT RunPopupMenu(CWnd& owner, const std::vector<platform::MenuItem>& items, CPoint at, bool forTouch)
{
    if (items.empty()) {
        return 0;
    }
    RECT client;
    owner.GetClientRect(&client);
    platform::PopupMenu menu(platform::LayOutPopup(client, items, at, forTouch), items, forTouch);
    const auto step = [&menu](const MSG& msg) {
        if (!menu.Feed(msg)) {
            return platform::PanelStep::kKeep;
        }
        if (menu.IsOpen()) {
            return platform::PanelStep::kRedraw;
        }
        return menu.End() == platform::PopupEnd::kYielded ? platform::PanelStep::kYield : platform::PanelStep::kClose;
    };
    const auto draw = [&menu](platform::Surface& s) { Draw(s, menu); };
    platform::RunPanel(owner, menu.Geometry().box, draw, step);
    if (menu.End() == platform::PopupEnd::kPressedOutside) {
        owner.IgnoreNextRelease();
    }
    return menu.Chosen();
}

}  // namespace

BOOL CMenu::LoadMenu(UINT resourceId)
{
    m_subMenus.clear();
    const platform::Resources& resources = platform::ProgramResources();
    if (!resources.menu) {
        return FALSE;
    }
    for (platform::MenuTemplate& popup : resources.menu(resourceId)) {
        CMenu sub;
        sub.m_popup = std::move(popup);
        m_subMenus.push_back(std::move(sub));
    }
    return !m_subMenus.empty();
}

CMenu* CMenu::GetSubMenu(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_subMenus.size()) {
        return nullptr;
    }
    return &m_subMenus[static_cast<std::size_t>(position)];
}

BOOL CMenu::DestroyMenu()
{
    m_subMenus.clear();
    m_popup = {};
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* owner, const RECT*)
{
    if (!owner || m_popup.items.empty()) {
        return FALSE;
    }
    const CPoint origin = owner->ClientToScreen(CPoint(0, 0));
    const CPoint at(static_cast<int>(static_cast<long long>(x) - origin.x),
                    static_cast<int>(static_cast<long long>(y) - origin.y));
    const UINT chosen = RunPopupMenu(*owner, m_popup.items, at, owner->GetCurrentMessage().touch);
    if (chosen != 0) {
        owner->PostMessage(WM_COMMAND, chosen, 0);
    }
    return TRUE;
}
