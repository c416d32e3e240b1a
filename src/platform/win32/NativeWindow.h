// The framework's native window on Windows (platform/NativeWindow.h): the
// Windows half's window, its DIB as the framebuffer, the dirty rectangles
// presented alone, its messages turned into the framework's.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "platform/DirtyRegion.h"
#include "platform/NativeWindow.h"
#include "platform/win32/Bridge.h"
#include "platform/win32/PointerContacts.h"

namespace platform::win32 {

class NativeWindow final : public platform::NativeWindow, public Surface {
public:
    explicit NativeWindow(std::unique_ptr<Window> window) : m_window(std::move(window)) {}

    // platform::NativeWindow
    void Place(int x, int y, int width, int height, Stacking stacking, Showing showing) override;
    void SetIcons(const IconGroup& icons) override;
    bool IsMinimized() const override { return m_window->Minimized(); }
    RECT ClientRect() const override;
    CPoint Position() const override { return CPoint(m_window->Left(), m_window->Top()); }
    Surface* Framebuffer() override;
    void Present() override;
    bool NextMessage(MSG& msg, bool wait) override;
    void SetWakeUp(std::optional<double> atMs) override { m_wakeUp = atMs; }
    void SetPressAndHold(bool on) override { m_contacts.SetPressAndHold(on); }
    void SetStuckAfter(double) override {}  // Windows cancels a contact it lost itself

    // Surface
    std::uint32_t* Pixels() override { return m_window->Bits(); }
    int Width() const override { return m_window->Client().right; }
    int Height() const override { return m_window->Client().bottom; }
    int Pitch() const override { return m_window->Pitch(); }
    void MarkDirty(int left, int top, int right, int bottom) override;

    // The Windows half, for tests that feed its window procedure.
    Window& Handle() { return *m_window; }

private:
    // The messages one event of the window procedure makes, into m_pending.
    void Translate(const Event& event);
    PointerContacts::Frame Frame() const;
    // The earliest of the program's wake-up and the contacts' own.
    std::optional<double> NextDue() const;
    void FireDue();

    std::unique_ptr<Window> m_window;
    DirtyRegion m_dirty;
    std::deque<MSG> m_pending;
    std::optional<double> m_wakeUp;  // ms, MillisecondsSinceStart's clock
    PointerContacts m_contacts;
    bool m_sessionClosed = false;  // the session's end asked the window to close
};

}  // namespace platform::win32
