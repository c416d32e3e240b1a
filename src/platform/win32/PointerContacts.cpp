/*
 * Turns pointer samples into contact and mouse messages appended to the caller's queue. Translate
 * finds the sample's contact by device and id and hands it to Down, Update, Up or Cancel, which
 * keep the list of contacts in step with what they report. Down also starts the hold and remembers
 * the tap, which later steps may end. No timer runs here: the caller asks HoldDue when to wake,
 * then calls FireHoldIfDue on the same clock.
 */
#include "platform/win32/PointerContacts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Input.h"

namespace platform::win32 {

namespace {

MSG Message(UINT kind, WPARAM flags, const CONTACT& c)
{
    MSG msg{kind, flags, 0, c.pt, true};
    msg.contact = c;
    return msg;
}

// The left and top edges are inside, the right and bottom ones are not: a width of 100 takes x
// from 0 to 99.
bool Inside(CPoint p, const PointerContacts::Frame& frame)
{
    return p.x >= 0 && p.y >= 0 && p.x < frame.width && p.y < frame.height;
}

}  // namespace

void PointerContacts::Translate(unsigned kind, const PointerSample& sample, CPoint at, std::uint32_t now,
                                const Frame& frame, WPARAM modifiers, std::deque<MSG>& out)
{
    const std::optional<std::size_t> index = Find(sample.device, sample.id);
    // Tested before the kind, so that a down marked canceled starts no contact.
    if (kind == kPointerCaptureChanged || sample.canceled) {
        if (index) {
            Cancel(*index, out);
        }
        return;
    }
    switch (kind) {
    case kPointerDown:
        if (index) {
            Cancel(*index, out);  // it never lifted; its id's next down starts afresh
        }
        Down(sample, at, now, frame, modifiers, out);
        break;
    case kPointerUpdate:
        if (index) {
            Update(m_contacts[*index], at, now, modifiers, out);
        }
        break;
    case kPointerUp:
        if (index) {
            Up(*index, at, now, modifiers, out);
        }
        break;
    default: break;
    }
}

void PointerContacts::Down(const PointerSample& sample, CPoint at, std::uint32_t now, const Frame& frame,
                           WPARAM modifiers, std::deque<MSG>& out)
{
    // A contact refused here is not listed, so its later updates and its lift find no index and
    // make no messages, even if it slides into the window.
    if (!Inside(at, frame) || m_contacts.size() >= kMaxContacts) {
        return;
    }
    // Windows names the primary contact itself: the first down while no other was.
    const CONTACT c{sample.id, sample.device, at, now, sample.primary};
    m_contacts.push_back(Contact{c, false});
    out.push_back(Message(WM_CONTACTDOWN, 0, c));
    // Another finger ends the hold, and the next primary down cannot complete a double tap.
    if (!c.primary) {
        m_hold.active = false;
        m_tap.valid = false;
        return;
    }
    m_hold = Hold{m_pressAndHold, c.device, c.id, now, at};
    const bool doubleTap = IsDoubleTap(at, now, frame);
    // A double tap is forgotten at once, so a third quick tap starts over: downs at 0, 200 and 400
    // ms on one spot give a button down, a double click and a button down.
    m_tap = doubleTap ? Tap{} : Tap{true, at, now};
    out.push_back(Message(doubleTap ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON | modifiers, c));
}

void PointerContacts::Update(Contact& contact, CPoint at, std::uint32_t now, WPARAM modifiers, std::deque<MSG>& out)
{
    if (contact.swallowed) {
        return;
    }
    CONTACT& c = contact.info;
    const bool moved = !(at == c.pt);
    c.pt = at;
    c.time = now;
    out.push_back(Message(WM_CONTACTUPDATE, 0, c));
    // As the mouse does, the primary contact reports a move only to a new pixel.
    if (c.primary && moved) {
        out.push_back(Message(WM_MOUSEMOVE, MK_LBUTTON | modifiers, c));
    }
    // Measured on each axis from the landing point, not from the last position, so slow drift adds
    // up: 10 pixels keep the hold, 11 end it, and moving back does not restart it.
    if (m_hold.active && m_hold.device == c.device && m_hold.id == c.id &&
        (std::abs(at.x - m_hold.at.x) > kHoldSlop || std::abs(at.y - m_hold.at.y) > kHoldSlop)) {
        m_hold.active = false;
    }
}

void PointerContacts::Up(std::size_t index, CPoint at, std::uint32_t now, WPARAM modifiers, std::deque<MSG>& out)
{
    const Contact contact = m_contacts[index];
    m_contacts.erase(m_contacts.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_hold.device == contact.info.device && m_hold.id == contact.info.id) {
        m_hold.active = false;
    }
    // Press-and-hold has already reported this contact as cancelled; a lift now would end it
    // twice.
    if (contact.swallowed) {
        return;
    }
    CONTACT c = contact.info;
    c.pt = at;
    c.time = now;
    out.push_back(Message(WM_CONTACTUP, 0, c));
    if (c.primary) {
        out.push_back(Message(WM_LBUTTONUP, modifiers, c));
    }
}

void PointerContacts::Cancel(std::size_t index, std::deque<MSG>& out)
{
    const Contact contact = m_contacts[index];
    m_contacts.erase(m_contacts.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_hold.device == contact.info.device && m_hold.id == contact.info.id) {
        m_hold.active = false;
    }
    if (contact.swallowed) {
        return;
    }
    out.push_back(Message(WM_CONTACTCANCEL, 0, contact.info));
    if (contact.info.primary) {
        // The stroke ends where it is, without an end mark.
        m_tap.valid = false;
        out.push_back(Message(WM_CANCELMODE, 0, contact.info));
    }
}

void PointerContacts::CancelAll(std::deque<MSG>& out)
{
    // The loop ends because Cancel removes its entry even when the contact is swallowed and makes
    // no message.
    while (!m_contacts.empty()) {
        Cancel(0, out);
    }
}

std::optional<std::size_t> PointerContacts::Find(std::int64_t device, std::int64_t id) const
{
    for (std::size_t i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts[i].info.device == device && m_contacts[i].info.id == id) {
            return i;
        }
    }
    return std::nullopt;
}

bool PointerContacts::IsDoubleTap(CPoint at, std::uint32_t now, const Frame& frame) const
{
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (!m_tap.valid || now - m_tap.time > frame.doubleClickTime) {
        return false;
    }
    const double dx = static_cast<double>(at.x) - m_tap.at.x;
    const double dy = static_cast<double>(at.y) - m_tap.at.y;
    // At 96 dpi, 5 mm is about 18.9 pixels, so the squared limit is about 357: an offset of (15,
    // 10) gives 325 and passes, (15, 12) gives 369 and does not.
    const double limit = kDoubleTapMm * frame.pixelsPerMm;
    return dx * dx + dy * dy <= limit * limit;
}

std::optional<std::uint32_t> PointerContacts::HoldDue() const
{
    if (!m_hold.active) {
        return std::nullopt;
    }
    // The sum may wrap past zero, so it has to be compared by difference, as FireHoldIfDue does.
    return m_hold.since + kHoldTime;
}

void PointerContacts::FireHoldIfDue(std::uint32_t now, const Frame& frame, std::deque<MSG>& out)
{
    if (!m_hold.active || now - m_hold.since < kHoldTime) {
        return;
    }
    m_hold.active = false;
    const std::optional<std::size_t> index = Find(m_hold.device, m_hold.id);
    if (!index) {
        return;
    }
    Contact& contact = m_contacts[*index];
    CONTACT c = contact.info;
    // The menu belongs where the finger landed, not where it has drifted to within the slop.
    c.pt = m_hold.at;
    c.time = now;
    // The stroke the touch began is cancelled, then the menu opens under the
    // finger; the contact stays down, but nothing more of it goes anywhere.
    out.push_back(Message(WM_CONTACTCANCEL, 0, c));
    out.push_back(Message(WM_CANCELMODE, 0, c));
    MSG menu = Message(WM_CONTEXTMENU, 0, c);
    // The menu's point is in desktop pixels, while its contact keeps client pixels: (40, 30) with
    // the origin at (100, 200) becomes (140, 230).
    menu.pt = CPoint(c.pt.x + frame.origin.x, c.pt.y + frame.origin.y);
    out.push_back(menu);
    // The entry stays listed so that the coming updates and lift are recognised and dropped, and
    // AnyDown still counts the finger.
    contact.swallowed = true;
    m_tap.valid = false;
}

}  // namespace platform::win32
