/*
 * Sits between the bridge's window and the framework's message loop. NextMessage pulls events from
 * the window, Translate turns them into messages on m_pending, and FireDue adds those that come
 * from time or the session's end; messages leave that queue in the order they joined it. Pointer
 * events go through m_contacts, which keeps the touch state and appends its own messages. Drawing
 * is separate: MarkDirty gathers rectangles and Present hands them to the window.
 */
#include "platform/win32/NativeWindow.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Screens.h"

namespace platform::win32 {

namespace {

// Shift and Ctrl, as pointer messages carry them.
WPARAM Modifiers()
{
    WPARAM flags = 0;
    if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0) {
        flags |= MK_SHIFT;
    }
    if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

std::uint32_t Now()
{
    return static_cast<std::uint32_t>(MillisecondsSinceStart());
}

}  // namespace

void NativeWindow::Place(int x, int y, int width, int height, Stacking stacking, Showing showing)
{
    m_window->Place(x, y, width, height, stacking == Stacking::kTopmost, showing == Showing::kShow);
}

void NativeWindow::SetIcons(const IconGroup& icons)
{
    m_window->SetIcons(icons.large.argb, icons.large.width, icons.small.argb, icons.small.width);
}

RECT NativeWindow::ClientRect() const
{
    const Box client = m_window->Client();
    return RECT{client.left, client.top, client.right, client.bottom};
}

// Null while the window has no bits or is minimized, so check the result before drawing.
Surface* NativeWindow::Framebuffer()
{
    return m_window->Bits() && !m_window->Minimized() ? this : nullptr;
}

void NativeWindow::MarkDirty(int left, int top, int right, int bottom)
{
    m_dirty.Add(RECT{left, top, right, bottom});
}

void NativeWindow::Present()
{
    std::vector<Box> rects;
    for (const RECT& r : m_dirty.Rects()) {
        rects.push_back(Box{r.left, r.top, r.right, r.bottom});
    }
    // Cleared at each present, so the next one passes on only what was marked since.
    m_dirty.Clear();
    m_window->Present(rects);
}

PointerContacts::Frame NativeWindow::Frame() const
{
    PointerContacts::Frame frame;
    const Box client = m_window->Client();
    frame.width = client.right;
    frame.height = client.bottom;
    frame.origin = Position();
    frame.doubleClickTime = DoubleClickTime();
    for (const ScreenInfo& screen : ListScreens()) {
        const RECT& a = screen.area;
        // The right and bottom edges are excluded, so an origin on the border of two adjoining
        // screens belongs to just one.
        const bool holds = frame.origin.x >= a.left && frame.origin.x < a.right && frame.origin.y >= a.top &&
                           frame.origin.y < a.bottom;
        if (holds && screen.widthMm > 0) {
            // A screen 1920 pixels and 480 mm wide gives 4 pixels per mm. With no known width the
            // frame keeps its default.
            frame.pixelsPerMm = (a.right - a.left) / screen.widthMm;
        }
    }
    return frame;
}

// The one switch that turns the window procedure's messages into the framework's.
void NativeWindow::Translate(const Event& event)
{
    MSG msg{event.message, static_cast<WPARAM>(event.wParam), static_cast<LPARAM>(event.lParam),
            CPoint(event.x, event.y)};
    switch (event.message) {
    case kPointerDown:
    case kPointerUpdate:
    case kPointerUp:
    case kPointerCaptureChanged:
        if (event.pointer) {
            // Frame() lists the screens, so it is built for a press alone; other pointer messages
            // pass a default one.
            m_contacts.Translate(event.message, *event.pointer, msg.pt, MessageTimeSinceUp(event.pointer->time),
                                 event.message == kPointerDown ? Frame() : PointerContacts::Frame{}, Modifiers(),
                                 m_pending);
        }
        return;
    case WM_MOUSEMOVE:
        // A finger down holds the mouse still, as on the other window systems.
        if (m_contacts.AnyDown()) {
            return;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: msg.pt = CPoint(); break;
    default: break;
    }
    m_pending.push_back(msg);
}

std::optional<double> NativeWindow::NextDue() const
{
    // The earlier of the wake-up and the touch hold, empty when neither is set: 1200 and 950 give
    // 950.
    std::optional<double> due = m_wakeUp;
    if (const std::optional<std::uint32_t> hold = m_contacts.HoldDue()) {
        due = due ? std::min(*due, static_cast<double>(*hold)) : static_cast<double>(*hold);
    }
    return due;
}

void NativeWindow::FireDue()
{
    // The session is ending: the window closes as it does for a signal elsewhere.
    if (!m_sessionClosed && SessionEnding()) {
        // Set once and tested above, so the ending session queues a single WM_CLOSE however often
        // this runs.
        m_sessionClosed = true;
        m_pending.push_back(MSG{WM_CLOSE, 0, 0, {}});
    }
    if (m_contacts.HoldDue()) {
        m_contacts.FireHoldIfDue(Now(), Frame(), m_pending);
    }
    if (m_wakeUp && MillisecondsSinceStart() >= *m_wakeUp) {
        // The wake-up is one-shot: without the reset, each later call would queue another
        // WM_TIMER.
        m_wakeUp.reset();
        m_pending.push_back(MSG{WM_TIMER, 0, 0, {}});
    }
}

bool NativeWindow::NextMessage(MSG& msg, bool wait)
{
    FireDue();
    Event event;
    // An event may translate to no message, such as a mouse move while a finger is down, so this
    // goes on until one is queued or no event is left.
    while (m_pending.empty() && m_window->Next(event, false, std::nullopt)) {
        Translate(event);
    }
    // Waits at most once, with the next due time as its deadline. False can therefore come back
    // even with wait set, and does not mean the window has closed.
    if (m_pending.empty() && wait && m_window->Next(event, true, NextDue())) {
        Translate(event);
    }
    // Run again because a hold or wake-up may have come due during the wait.
    FireDue();
    if (m_pending.empty()) {
        return false;
    }
    msg = m_pending.front();
    m_pending.pop_front();
    return true;
}

}  // namespace platform::win32
