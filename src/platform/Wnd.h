// The framework's window: message routing, placement, invalidation and the
// drawing surface, over one native window.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "platform/NativeWindow.h"
#include "platform/Types.h"

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Placement targets for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndTopMost;

    // Every message to the window goes through here; the default hands it to the
    // message map (OnWndMsg) and, when that does not take it, to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Delivers a message at once, through WindowProc.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues a message, delivered by the loop once the current one is done.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(const MSG& msg) { m_posted.push_back(msg); }
    // The default processing of the message being handled.
    LRESULT Default();

    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // With no region the whole client area becomes invalid; the next WM_PAINT repaints it.
    void InvalidateRgn(const void* region, BOOL erase = TRUE);
    void GetClientRect(RECT* rect) const;
    BOOL IsIconic() const;
    BOOL DestroyWindow();
    bool IsDestroyed() const { return m_destroyed; }

    // Drawing: the surface of the client area, null when there is nothing to draw on.
    platform::Surface* DrawingSurface();
    // WM_PAINT: the invalid rectangle, which becomes valid. Empty when nothing is invalid.
    RECT BeginPaint();
    bool HasInvalid() const { return !m_invalid.IsRectEmpty(); }

    platform::NativeWindow* Native() { return m_native.get(); }
    // WM_TIMER once the window system's clock reaches `atMs`; see NativeWindow::SetWakeUp.
    void SetWakeUp(std::optional<double> atMs)
    {
        if (m_native) {
            m_native->SetWakeUp(atMs);
        }
    }
    void SetPressAndHold(bool on)
    {
        if (m_native) {
            m_native->SetPressAndHold(on);
        }
    }
    void SetStuckAfter(double ms)
    {
        if (m_native) {
            m_native->SetStuckAfter(ms);
        }
    }
    // The next button release goes nowhere: its press went to a menu.
    void IgnoreNextRelease() { m_ignoreRelease = true; }
    // The message being handled.
    const MSG& GetCurrentMessage() const { return m_current; }
    // Client pixels to desktop pixels.
    CPoint ClientToScreen(CPoint p) const;

protected:
    // The message map: calls the handler for `msg` and returns true, or returns
    // false for a message the window does not handle.
    virtual bool OnWndMsg(const MSG& msg, LRESULT* result);
    LRESULT DefWindowProc(const MSG& msg);
    virtual void OnDestroyed() {}

    void Dispatch(const MSG& msg);  // to WindowProc, with `msg` as the current message
    bool PopPosted(MSG& msg);

    std::unique_ptr<platform::NativeWindow> m_native;

private:
    // Where a menu opened from the keyboard appears: at the pointer, or the middle of the window.
    CPoint KeyboardMenuPoint() const;

    CRect m_invalid;
    MSG m_current;
    std::deque<MSG> m_posted;
    bool m_destroyed = false;
    bool m_shown = false;
    bool m_ignoreRelease = false;
    std::optional<CPoint> m_pointer;  // last pointer position over the window, client pixels
};

int GetSystemMetrics(int index);
