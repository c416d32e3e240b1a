// Popup menus drawn over their window: opened with no item highlighted,
// driven by pointer, touch and keys (Down highlights the first item, Up the last,
// Enter picks, Escape closes only the menu), dismissed by a press outside.
#include <algorithm>
#include <cstring>

#include "platform/Menu.h"
#include "platform/Text.h"
#include "platform/Wnd.h"
#include "resources/Menus.h"

BOOL CMenu::LoadMenu(UINT resourceId)
{
    m_subMenus.clear();
    for (platform::MenuTemplate& popup : resources::Menu(resourceId)) {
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
    const UINT chosen = platform::RunPopupMenu(*owner, m_popup.items, at, owner->GetCurrentMessage().touch);
    if (chosen != 0) {
        owner->PostMessage(WM_COMMAND, chosen, 0);
    }
    return TRUE;
}

namespace platform {

namespace {

constexpr std::uint32_t kMenuFace = 0xF4F4F4;
constexpr std::uint32_t kMenuText = 0x000000;
constexpr std::uint32_t kHighlight = 0x1E50A0;
constexpr std::uint32_t kHighlightText = 0xFFFFFF;
constexpr std::uint32_t kFrame = 0x404040;

struct Layout {
    RECT box;        // the whole menu, client pixels
    int itemHeight;  // pixels
    int padding;
    FontSpec font;
};

// Legible at the screen's size: text about 1/50 of the window's height, at
// least 15 pixels; items twice that. Opened by touch, an item is at least a
// fingertip high (about 1/12 of the height, at least 48 pixels).
Layout LayOut(const RECT& client, const std::vector<MenuItem>& items, CPoint at, bool forTouch)
{
    Layout layout;
    const int height = client.bottom - client.top;
    layout.font = WindowFont();
    layout.font.bold = false;
    layout.font.pixelSize = std::max(15.0, height / 50.0);
    layout.itemHeight = static_cast<int>(layout.font.pixelSize * 2);
    if (forTouch) {
        layout.itemHeight = std::max({layout.itemHeight, height / 12, 48});
    }
    layout.padding = static_cast<int>(layout.font.pixelSize);
    int textWidth = static_cast<int>(layout.font.pixelSize * 5);
    for (const MenuItem& item : items) {
        textWidth = std::max(textWidth, MeasureText(item.text, layout.font));
    }
    const int width = std::min(textWidth + 2 * layout.padding, std::max(client.right, 1));
    const int total = std::min(layout.itemHeight * static_cast<int>(items.size()) + 2, std::max(client.bottom, 1));
    // Kept inside the window, as a menu is kept on its screen.
    const long long left = std::clamp<long long>(at.x, 0, std::max(0, client.right - width));
    const long long top = std::clamp<long long>(at.y, 0, std::max(0, client.bottom - total));
    layout.box = RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + width,
                      static_cast<int>(top) + total};
    return layout;
}

int ItemAt(const Layout& layout, CPoint p, std::size_t count)
{
    if (p.x < layout.box.left || p.x >= layout.box.right || p.y < layout.box.top + 1 || p.y >= layout.box.bottom - 1) {
        return -1;
    }
    const int index = (p.y - layout.box.top - 1) / layout.itemHeight;
    return index < static_cast<int>(count) ? index : -1;
}

void Fill(Surface& s, const RECT& r, std::uint32_t rgb)
{
    const int left = std::max(r.left, 0), right = std::min(r.right, s.Width());
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, s.Height());
    if (left >= right || top >= bottom) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(s.Pixels()) +
                                                     static_cast<std::ptrdiff_t>(y) * s.Pitch());
        std::fill(row + left, row + right, rgb);
    }
    s.MarkDirty(left, top, right, bottom);
}

void Draw(Surface& s, const Layout& layout, const std::vector<MenuItem>& items, int highlighted)
{
    Fill(s, layout.box, kFrame);
    const RECT& b = layout.box;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int top = b.top + 1 + static_cast<int>(i) * layout.itemHeight;
        const RECT row{b.left + 1, top, b.right - 1, std::min(top + layout.itemHeight, b.bottom - 1)};
        const bool lit = static_cast<int>(i) == highlighted;
        Fill(s, row, lit ? kHighlight : kMenuFace);
        TextStyle style;
        style.font = layout.font;
        style.textColour = lit ? kHighlightText : kMenuText;
        style.opaque = false;
        const int textTop = top + (layout.itemHeight - static_cast<int>(layout.font.pixelSize * 1.25)) / 2;
        DrawText(s, TextBox{row.left, row.top, row.right, row.bottom}, row.left + layout.padding, textTop,
                 items[i].text, style);
    }
}

// What lay under the menu, put back when it closes.
struct Saved {
    RECT box{};
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    void Take(Surface& s, const RECT& r)
    {
        box =
            RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.Width()), std::min(r.bottom, s.Height())};
        width = std::max(0, box.right - box.left);
        height = std::max(0, box.bottom - box.top);
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        Copy(s, true);
    }
    void Restore(Surface& s)
    {
        if (s.Width() >= box.right && s.Height() >= box.bottom) {
            Copy(s, false);
            s.MarkDirty(box.left, box.top, box.right, box.bottom);
        }
    }
    void Copy(Surface& s, bool fromSurface)
    {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(s.Pixels()) +
                                                         static_cast<std::ptrdiff_t>(box.top + y) * s.Pitch()) +
                        box.left;
            std::uint32_t* kept = pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
            if (fromSurface) {
                std::memcpy(kept, row, static_cast<std::size_t>(width) * 4);
            } else {
                std::memcpy(row, kept, static_cast<std::size_t>(width) * 4);
            }
        }
    }
};

}  // namespace

PopupGeometry LayOutPopup(const RECT& client, const std::vector<MenuItem>& items, CPoint at, bool forTouch)
{
    const Layout layout = LayOut(client, items, at, forTouch);
    return PopupGeometry{layout.box, layout.itemHeight};
}

UINT RunPopupMenu(CWnd& owner, const std::vector<MenuItem>& items, CPoint at, bool forTouch)
{
    NativeWindow* native = owner.Native();
    Surface* surface = owner.DrawingSurface();
    if (!native || !surface || items.empty()) {
        return 0;
    }
    RECT client;
    owner.GetClientRect(&client);
    const Layout layout = LayOut(client, items, at, forTouch);
    Saved saved;
    saved.Take(*surface, layout.box);

    int highlighted = -1;
    int pressed = -1;             // the item a press inside landed on
    bool swallowRelease = false;  // a press outside dismissed the menu; its release is not the window's
    UINT chosen = 0;
    bool open = true;
    Draw(*surface, layout, items, highlighted);
    native->Present();

    while (open) {
        MSG msg;
        if (!native->NextMessage(msg, true)) {
            continue;
        }
        const int under = ItemAt(layout, msg.pt, items.size());
        switch (msg.message) {
        case WM_MOUSEMOVE:
            if (under >= 0 || !forTouch) {
                highlighted = under;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
            if (under < 0) {
                open = false;
                swallowRelease = true;
            }
            pressed = under;
            highlighted = under;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (under >= 0 && (pressed < 0 || pressed == under)) {
                chosen = items[static_cast<std::size_t>(under)].id;
                open = false;
            }
            pressed = -1;
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_DOWN) {
                highlighted = (highlighted + 1) % static_cast<int>(items.size());
            } else if (msg.wParam == VK_UP) {
                highlighted = highlighted <= 0 ? static_cast<int>(items.size()) - 1 : highlighted - 1;
            } else if (msg.wParam == VK_RETURN && highlighted >= 0) {
                chosen = items[static_cast<std::size_t>(highlighted)].id;
                open = false;
            } else if (msg.wParam == VK_ESCAPE) {
                open = false;
            }
            break;
        case WM_CLOSE:
        case WM_DISPLAYCHANGE:
        case WM_SIZE:
            // Not the menu's to answer: it closes and the window gets the message.
            owner.PostMessage(msg);
            open = false;
            break;
        default: break;
        }
        if (open) {
            Draw(*surface, layout, items, highlighted);
            native->Present();
        }
    }

    if (Surface* now = owner.DrawingSurface(); now == surface) {
        saved.Restore(*surface);
        native->Present();
    }
    if (swallowRelease) {
        owner.IgnoreNextRelease();  // the release of a dismissing press belongs to the menu too
    }
    return chosen;
}

}  // namespace platform
