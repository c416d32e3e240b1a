/*
 * Routes messages to a window and keeps its paint, pointer and placement state over one native
 * window. Dispatch and SendMessage put the message in m_current, call the virtual WindowProc, then
 * restore the outer message, so calls may nest. WindowProc offers it to OnWndMsg and falls back to
 * DefWindowProc, which can itself dispatch a context menu message. Posted messages wait in
 * m_posted until PopPosted takes them in order. Size changes and first showing fill m_invalid,
 * which BeginPaint hands out and clears.
 */
#include "platform/Wnd.h"

#include <algorithm>
#include <utility>

#include "platform/Input.h"

// SetWindowPos tells these two apart by address alone.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndTopMost;

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Starting from m_current keeps the point, touch flag and contact, which the three parameters
    // cannot carry. The merged copy is not stored back, so Default still sees the message as it
    // was delivered.
    MSG msg = m_current;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    LRESULT result = 0;
    if (OnWndMsg(msg, &result)) {
        return result;
    }
    return DefWindowProc(msg);
}

void CWnd::Dispatch(const MSG& msg)
{
    // One release is dropped before any handler sees it. A new press clears the flag first, so
    // that press gets its own release.
    if (m_ignoreRelease) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            m_ignoreRelease = false;
            return;
        }
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) {
            m_ignoreRelease = false;
        }
    }
    const RECT client = m_native ? m_native->ClientRect() : RECT{};
    // A position outside the client area, such as (-3, 10), leaves the last inside one in place
    // for KeyboardMenuPoint.
    if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_RBUTTONUP && msg.pt.x >= 0 && msg.pt.y >= 0 &&
        msg.pt.x < client.right && msg.pt.y < client.bottom) {
        m_pointer = msg.pt;
    }
    MSG outer = std::exchange(m_current, msg);
    WindowProc(msg.message, msg.wParam, msg.lParam);
    m_current = outer;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A sent message has point (0, 0) and no touch or contact, whatever the outer message held.
    MSG outer = std::exchange(m_current, MSG{message, wParam, lParam, {}});
    LRESULT result = WindowProc(message, wParam, lParam);
    m_current = outer;
    return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_posted.push_back(MSG{message, wParam, lParam, {}});
    return TRUE;
}

bool CWnd::PopPosted(MSG& msg)
{
    if (m_posted.empty()) {
        return false;
    }
    msg = m_posted.front();
    m_posted.pop_front();
    return true;
}

CPoint CWnd::ClientToScreen(CPoint p) const
{
    const CPoint origin = m_native ? m_native->Position() : CPoint();
    return CPoint(p.x + origin.x, p.y + origin.y);
}

CPoint CWnd::KeyboardMenuPoint() const
{
    if (m_pointer) {
        return ClientToScreen(*m_pointer);
    }
    const RECT client = m_native ? m_native->ClientRect() : RECT{};
    // A 640 x 480 client area gives (320, 240) before the window's origin is added.
    return ClientToScreen(CPoint(client.right / 2, client.bottom / 2));
}

LRESULT CWnd::Default()
{
    return DefWindowProc(m_current);
}

bool CWnd::OnWndMsg(const MSG&, LRESULT*)
{
    return false;
}

LRESULT CWnd::DefWindowProc(const MSG& msg)
{
    switch (msg.message) {
    case WM_PAINT:
        BeginPaint();  // nobody painted: the region counts as painted all the same
        return 0;
    case WM_SETICON:
        if (m_native && msg.wParam == ICON_BIG && msg.lParam) {
            m_native->SetIcons(*reinterpret_cast<HICON>(msg.lParam));
        }
        return 0;
    case WM_RBUTTONUP: {
        // The right button's release asks for the context menu at the pointer.
        MSG menu{WM_CONTEXTMENU, 0, 0, ClientToScreen(msg.pt), msg.touch};
        // Dispatch rather than WindowProc, so that handlers find the menu's desktop point in the
        // current message.
        Dispatch(menu);
        return 0;
    }
    case WM_KEYDOWN:
        // So do the Menu key and Shift+F10.
        if (msg.wParam == VK_APPS || (msg.wParam == VK_F10 && GetKeyState(static_cast<int>(VK_SHIFT)) < 0)) {
            Dispatch(MSG{WM_CONTEXTMENU, 0, 0, KeyboardMenuPoint(), false});
        }
        return 0;
    case WM_SIZE:
        // The framebuffer is made anew at every size change, so all of it needs painting.
        InvalidateRgn(nullptr, TRUE);
        return 0;
    default: return 0;
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_native || m_destroyed) {
        return FALSE;
    }
    // Taken before Place, which may change the size compared below.
    const RECT before = m_native->ClientRect();
    const bool show = (flags & SWP_SHOWWINDOW) != 0;
    m_native->Place(x, y, cx, cy,
                    insertAfter == &wndTopMost ? platform::Stacking::kTopmost : platform::Stacking::kNormal,
                    show ? platform::Showing::kShow : platform::Showing::kAsBefore);
    // Newly shown or resized, the window has nothing on it yet; merely moved, it
    // keeps what it showed.
    if (!(m_native->ClientRect() == before) || (show && !m_shown)) {
        InvalidateRgn(nullptr, TRUE);
    }
    // Once set it stays set, so showing again at the same size repaints nothing.
    m_shown = m_shown || show;
    return TRUE;
}

void CWnd::InvalidateRgn(const void*, BOOL)
{
    RECT client;
    GetClientRect(&client);
    m_invalid = CRect(client);
}

void CWnd::GetClientRect(RECT* rect) const
{
    *rect = m_native && !m_destroyed ? m_native->ClientRect() : RECT{};
}

BOOL CWnd::IsIconic() const
{
    return m_native && m_native->IsMinimized();
}

BOOL CWnd::DestroyWindow()
{
    if (m_destroyed) {
        return FALSE;
    }
    // Set before OnDestroyed, so a nested DestroyWindow returns FALSE. The native window itself is
    // kept.
    m_destroyed = true;
    m_invalid = CRect();
    OnDestroyed();
    return TRUE;
}

platform::Surface* CWnd::DrawingSurface()
{
    return m_native && !m_destroyed ? m_native->Framebuffer() : nullptr;
}

RECT CWnd::BeginPaint()
{
    // Cleared before painting starts, so an invalidation made meanwhile survives for the next
    // WM_PAINT.
    return std::exchange(m_invalid, CRect());
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    // A second click counts as a double click only inside this rectangle, in
    // pixels, centred on the first.
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}
