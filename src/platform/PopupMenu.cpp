#include "platform/PopupMenu.h"

#include <algorithm>
#include <utility>

namespace platform {

// Legible at the screen's size: text about 1/50 of the window's height, at
// least 15 pixels; items twice that. Opened by touch, an item is at least a
// fingertip high (about 1/12 of the height, at least 48 pixels).
PopupGeometry LayOutPopup(const RECT& client, const std::vector<MenuItem>& items, CPoint at, bool forTouch)
{
    PopupGeometry g{};
    const int height = client.bottom - client.top;
    g.font = WindowFont();
    g.font.bold = false;
    g.font.pixelSize = std::max(15.0, height / 50.0);
    g.itemHeight = static_cast<int>(g.font.pixelSize * 2);
    if (forTouch) {
        g.itemHeight = std::max({g.itemHeight, height / 12, 48});
    }
    g.padding = static_cast<int>(g.font.pixelSize);
    int textWidth = static_cast<int>(g.font.pixelSize * 5);
    for (const MenuItem& item : items) {
        textWidth = std::max(textWidth, MeasureText(item.text, g.font));
    }
    const int width = std::min(textWidth + 2 * g.padding, std::max(client.right, 1));
    const int total = std::min(g.itemHeight * static_cast<int>(items.size()) + 2, std::max(client.bottom, 1));
    // Kept inside the window, as a menu is kept on its screen.
    const long long left = std::clamp<long long>(at.x, 0, std::max(0, client.right - width));
    const long long top = std::clamp<long long>(at.y, 0, std::max(0, client.bottom - total));
    g.box = RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + width,
                 static_cast<int>(top) + total};
    return g;
}

PopupMenu::PopupMenu(const PopupGeometry& geometry, std::vector<MenuItem> items, bool forTouch)
    : m_geometry(geometry), m_items(std::move(items)), m_forTouch(forTouch)
{
}

bool PopupMenu::Feed(const MSG& msg)
{
    if (!IsOpen()) {
        return false;
    }
    switch (msg.message) {
    case WM_MOUSEMOVE: return Hover(msg.pt);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return Press(msg.pt);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return Release(msg.pt);
    case WM_KEYDOWN: return Key(msg.wParam);
    case WM_CLOSE:
    case WM_DISPLAYCHANGE:
    case WM_SIZE: return Close(PopupEnd::kYielded);
    default: return false;
    }
}

int PopupMenu::ItemAt(CPoint p) const
{
    const RECT& b = m_geometry.box;
    if (p.x < b.left || p.x >= b.right || p.y < b.top + 1 || p.y >= b.bottom - 1) {
        return -1;
    }
    const int index = (p.y - b.top - 1) / m_geometry.itemHeight;
    return index < static_cast<int>(m_items.size()) ? index : -1;
}

bool PopupMenu::Hover(CPoint p)
{
    const int under = ItemAt(p);
    // A finger sliding off the items leaves the last one it was on highlighted.
    return under >= 0 || !m_forTouch ? Highlight(under) : false;
}

bool PopupMenu::Press(CPoint p)
{
    m_pressed = ItemAt(p);
    if (m_pressed < 0) {
        return Close(PopupEnd::kPressedOutside);
    }
    return Highlight(m_pressed);
}

bool PopupMenu::Release(CPoint p)
{
    const int under = ItemAt(p);
    const int pressed = std::exchange(m_pressed, -1);
    // A release picks the item under it, unless its press began on another.
    if (under >= 0 && (pressed < 0 || pressed == under)) {
        return Close(PopupEnd::kChosen, under);
    }
    return false;
}

bool PopupMenu::Key(WPARAM key)
{
    const int count = static_cast<int>(m_items.size());
    if (key == VK_DOWN && count > 0) {
        return Highlight((m_highlighted + 1) % count);
    }
    if (key == VK_UP && count > 0) {
        return Highlight(m_highlighted <= 0 ? count - 1 : m_highlighted - 1);
    }
    if (key == VK_RETURN && m_highlighted >= 0) {
        return Close(PopupEnd::kChosen, m_highlighted);
    }
    if (key == VK_ESCAPE) {
        return Close(PopupEnd::kCancelled);
    }
    return false;
}

bool PopupMenu::Highlight(int item)
{
    return std::exchange(m_highlighted, item) != item;
}

bool PopupMenu::Close(PopupEnd end, int item)
{
    m_end = end;
    if (item >= 0) {
        m_chosen = m_items[static_cast<std::size_t>(item)].id;
    }
    return true;
}

}  // namespace platform
