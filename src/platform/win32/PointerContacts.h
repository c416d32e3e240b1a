// Touch contacts from WM_POINTER messages: the messages each change makes, the
// primary contact's mouse messages, press-and-hold and the double tap, as the
// contacts of the other window systems make them. Pure: the pointer's data
// and the clock come in with each call, so tests feed it without a window.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Types.h"
#include "platform/win32/Bridge.h"

namespace platform::win32 {

class PointerContacts {
public:
    // What it knows of the window: its size (client pixels), the corner of its
    // client area (desktop pixels) and the screen's density.
    struct Frame {
        int width = 0;
        int height = 0;
        CPoint origin;
        double pixelsPerMm = 96.0 / 25.4;
        std::uint32_t doubleClickTime = 500;  // ms
    };

    // Appends the messages one pointer message makes: `kind` is kPointerDown,
    // kPointerUpdate, kPointerUp or kPointerCaptureChanged; `at` is in client
    // pixels; `now` is the window system's clock, ms.
    void Translate(unsigned kind, const PointerSample& sample, CPoint at, std::uint32_t now, const Frame& frame,
                   WPARAM modifiers, std::deque<MSG>& out);

    // Press-and-hold: a primary contact alone that stays within kHoldSlop pixels
    // for kHoldTime opens the context menu where it is.
    std::optional<std::uint32_t> HoldDue() const;
    void FireHoldIfDue(std::uint32_t now, const Frame& frame, std::deque<MSG>& out);
    void SetPressAndHold(bool on) { m_pressAndHold = on; }
    bool AnyDown() const { return !m_contacts.empty(); }
    // Every contact ends as lost, where it last was.
    void CancelAll(std::deque<MSG>& out);

    static constexpr std::uint32_t kHoldTime = 1000;  // ms
    static constexpr int kHoldSlop = 10;              // client pixels, either way
    static constexpr double kDoubleTapMm = 5.0;       // as on the other window systems

private:
    struct Contact {
        CONTACT info;
        bool swallowed = false;  // taken by press-and-hold: its messages go to nobody
    };

    void Down(const PointerSample& sample, CPoint at, std::uint32_t now, const Frame& frame, WPARAM modifiers,
              std::deque<MSG>& out);
    void Update(Contact& contact, CPoint at, std::uint32_t now, WPARAM modifiers, std::deque<MSG>& out);
    void Up(std::size_t index, CPoint at, std::uint32_t now, WPARAM modifiers, std::deque<MSG>& out);
    void Cancel(std::size_t index, std::deque<MSG>& out);
    std::optional<std::size_t> Find(std::int64_t device, std::int64_t id) const;
    bool IsDoubleTap(CPoint at, std::uint32_t now, const Frame& frame) const;

    bool m_pressAndHold = true;
    std::vector<Contact> m_contacts;  // those down, in the order they landed
    struct Hold {
        bool active = false;
        std::int64_t device = 0;
        std::int64_t id = 0;
        std::uint32_t since = 0;
        CPoint at;
    } m_hold;
    struct Tap {
        bool valid = false;
        CPoint at;
        std::uint32_t time = 0;
    } m_tap;
};

}  // namespace platform::win32
