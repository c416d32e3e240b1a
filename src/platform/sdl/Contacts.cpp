#include "platform/sdl/Contacts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform::sdl {

namespace {

// Positions are kept within +-2^29 pixels, so that the difference of any two
// still fits an int.
constexpr double kPositionLimit = 1 << 29;

int ToPixel(float fraction, int size, FingerScale scale)
{
    double pixel = 0;
    if (scale == FingerScale::kSizeLessOne) {
        // The X server reports whole pixels: the nearest one is the one it meant.
        pixel = std::round(static_cast<double>(fraction) * (std::max(size, 1) - 1));
    } else {
        // Surface coordinates come in 1/256 pixel; rounding to that undoes the
        // float's error before the pixel the point lies in is taken.
        const double surface = std::round(static_cast<double>(fraction) * size * 256.0) / 256.0;
        pixel = std::floor(surface);
    }
    return static_cast<int>(std::clamp(pixel, -kPositionLimit, kPositionLimit));
}

bool Inside(CPoint p, const WindowFrame& frame)
{
    return p.x >= 0 && p.y >= 0 && p.x < frame.width && p.y < frame.height;
}

MSG Message(UINT kind, WPARAM flags, const CONTACT& c)
{
    MSG msg{kind, flags, 0, c.pt, true};
    msg.contact = c;
    return msg;
}

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

std::optional<CPoint> FingerPixels(float x, float y, const WindowFrame& frame)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return CPoint(ToPixel(x, frame.width, frame.scale), ToPixel(y, frame.height, frame.scale));
}

void ContactTracker::Translate(const SDL_TouchFingerEvent& e, const WindowFrame& frame, WPARAM modifiers,
                               std::deque<MSG>& out)
{
    // The mouse dressed up as a finger: it arrives as the mouse already.
    if (e.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    const std::optional<CPoint> at = FingerPixels(e.x, e.y, frame);
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) {
        EndStale(e.touchId, e.fingerId, out);
    }
    const std::optional<std::size_t> index = Find(e.touchId, e.fingerId);
    switch (e.type) {
    case SDL_FINGERDOWN:
        if (index) {
            Cancel(*index, out);  // it never lifted; its id's next down starts afresh
        }
        if (at) {
            Down(e, *at, frame, modifiers, out);
        }
        break;
    case SDL_FINGERMOTION:
        if (index && at) {
            Motion(m_contacts[*index], *at, e.timestamp, modifiers, out);
        }
        break;
    case SDL_FINGERUP:
        if (index) {
            Up(*index, at.value_or(m_contacts[*index].info.pt), e.timestamp, modifiers, out);
        }
        break;
    default: break;
    }
}

void ContactTracker::Down(const SDL_TouchFingerEvent& e, CPoint at, const WindowFrame& frame, WPARAM modifiers,
                          std::deque<MSG>& out)
{
    // A contact that lands outside the window is not the window's; one that
    // lands inside and then leaves stays its own to the end.
    if (!Inside(at, frame) || !MakeRoom(out)) {
        return;
    }
    // A contact stuck once holds no role: the first finger beside such ones alone is the primary.
    const bool primary = std::all_of(m_contacts.begin(), m_contacts.end(), [](const Contact& k) { return k.wasStuck; });
    const CONTACT c{e.fingerId, e.touchId, at, e.timestamp, primary};
    m_contacts.push_back(Contact{c, false, false, false, e.timestamp});
    out.push_back(Message(WM_CONTACTDOWN, 0, c));
    if (!c.primary) {
        // Two fingers are neither a hold nor a double tap.
        m_hold.active = false;
        m_tap.valid = false;
        return;
    }
    m_hold = Hold{m_pressAndHold, c.device, c.id, c.time, at};
    const bool doubleTap = IsDoubleTap(at, c.time, frame);
    m_tap = doubleTap ? Tap{} : Tap{true, at, c.time};
    out.push_back(Message(doubleTap ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON | modifiers, c));
}

bool ContactTracker::MakeRoom(std::deque<MSG>& out)
{
    if (m_contacts.size() < kMaxContacts) {
        return true;
    }
    // A panel whose every place is taken still takes a finger while any
    // contact is stuck: the first of them to have landed gives up its place.
    const auto stuck = std::find_if(m_contacts.begin(), m_contacts.end(), [](const Contact& c) { return c.stuck; });
    if (stuck == m_contacts.end()) {
        return false;
    }
    Cancel(static_cast<std::size_t>(stuck - m_contacts.begin()), out);
    return true;
}

void ContactTracker::Motion(Contact& contact, CPoint at, Uint32 time, WPARAM modifiers, std::deque<MSG>& out)
{
    contact.heard = time;
    contact.stuck = false;
    if (contact.swallowed) {
        return;
    }
    CONTACT& c = contact.info;
    const bool moved = !(at == c.pt);
    c.pt = at;
    c.time = time;
    out.push_back(Message(WM_CONTACTUPDATE, 0, c));
    // As the mouse does, the primary contact reports a move only to a new pixel.
    if (c.primary && moved) {
        out.push_back(Message(WM_MOUSEMOVE, MK_LBUTTON | modifiers, c));
    }
    if (m_hold.active && IsHeld(c) &&
        (std::abs(at.x - m_hold.at.x) > kHoldSlop || std::abs(at.y - m_hold.at.y) > kHoldSlop)) {
        m_hold.active = false;
    }
}

std::optional<ContactTracker::Contact> ContactTracker::TakeOff(std::size_t index)
{
    const Contact contact = m_contacts[index];
    m_contacts.erase(m_contacts.begin() + static_cast<std::ptrdiff_t>(index));
    if (IsHeld(contact.info)) {
        m_hold.active = false;
    }
    if (contact.swallowed) {
        return std::nullopt;
    }
    return contact;
}

void ContactTracker::Up(std::size_t index, CPoint at, Uint32 time, WPARAM modifiers, std::deque<MSG>& out)
{
    const std::optional<Contact> contact = TakeOff(index);
    if (!contact) {
        return;
    }
    CONTACT c = contact->info;
    c.pt = at;
    c.time = time;
    out.push_back(Message(WM_CONTACTUP, 0, c));
    if (c.primary) {
        out.push_back(Message(WM_LBUTTONUP, modifiers, c));
    }
}

void ContactTracker::Cancel(std::size_t index, std::deque<MSG>& out)
{
    const std::optional<Contact> taken = TakeOff(index);
    if (!taken) {
        return;
    }
    const Contact& contact = *taken;
    out.push_back(Message(WM_CONTACTCANCEL, 0, contact.info));
    if (contact.info.primary) {
        // The stroke ends where it is, without an end mark, and reaches neither
        // the quit box nor the clear zone.
        m_tap.valid = false;
        out.push_back(Message(WM_CANCELMODE, 0, contact.info));
    }
}

void ContactTracker::CancelAll(std::deque<MSG>& out)
{
    while (!m_contacts.empty()) {
        Cancel(0, out);
    }
}

void ContactTracker::EndStale(SDL_TouchID exceptDevice, SDL_FingerID exceptId, std::deque<MSG>& out, bool except)
{
    // SDL's own list of the fingers down is asked for once per device.
    std::vector<std::pair<SDL_TouchID, std::optional<std::vector<SDL_FingerID>>>> sdlDown;
    std::size_t i = 0;
    while (i < m_contacts.size()) {
        const CONTACT& c = m_contacts[i].info;
        auto device = std::find_if(sdlDown.begin(), sdlDown.end(), [&](const auto& d) { return d.first == c.device; });
        if (device == sdlDown.end()) {
            device = sdlDown.emplace(sdlDown.end(), c.device, m_fingersDown(c.device));
        }
        const std::optional<std::vector<SDL_FingerID>>& ids = device->second;
        const bool exempt = except && c.device == exceptDevice && c.id == exceptId;
        if (!exempt && ids && std::find(ids->begin(), ids->end(), c.id) == ids->end()) {
            Cancel(i, out);
        } else {
            ++i;
        }
    }
}

std::optional<std::size_t> ContactTracker::Find(SDL_TouchID device, SDL_FingerID id) const
{
    for (std::size_t i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts[i].info.device == device && m_contacts[i].info.id == id) {
            return i;
        }
    }
    return std::nullopt;
}

bool ContactTracker::IsDoubleTap(CPoint at, Uint32 time, const WindowFrame& frame) const
{
    if (!m_tap.valid || time - m_tap.time > frame.doubleClickTime) {
        return false;
    }
    const double dx = static_cast<double>(at.x) - m_tap.at.x;
    const double dy = static_cast<double>(at.y) - m_tap.at.y;
    const double limit = kDoubleTapMm * frame.pixelsPerMm;
    return dx * dx + dy * dy <= limit * limit;
}

std::optional<Uint32> ContactTracker::HoldDue() const
{
    if (!m_hold.active) {
        return std::nullopt;
    }
    return m_hold.since + kHoldTime;
}

void ContactTracker::FireHoldIfDue(Uint32 now, const WindowFrame& frame, std::deque<MSG>& out)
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
    c.pt = m_hold.at;
    c.time = now;
    // The stroke the touch began is cancelled, then the menu opens under the
    // finger; the contact stays down, but nothing more of it goes anywhere.
    out.push_back(Message(WM_CONTACTCANCEL, 0, c));
    out.push_back(Message(WM_CANCELMODE, 0, c));
    MSG menu = Message(WM_CONTEXTMENU, 0, c);
    menu.pt = CPoint(ClampToInt(static_cast<long long>(c.pt.x) + frame.origin.x),
                     ClampToInt(static_cast<long long>(c.pt.y) + frame.origin.y));
    out.push_back(menu);
    contact.swallowed = true;
    m_tap.valid = false;
}

std::optional<Uint32> ContactTracker::StuckDue() const
{
    std::optional<Uint32> due;
    for (const Contact& contact : m_contacts) {
        // Ticks wrap after 49 days: the earliest is the one heard of longest ago.
        if (!contact.stuck && (!due || static_cast<Sint32>(contact.heard + m_stuckAfter - *due) < 0)) {
            due = contact.heard + m_stuckAfter;
        }
    }
    return due;
}

void ContactTracker::FireStuckIfDue(Uint32 now, std::deque<MSG>& out)
{
    for (Contact& contact : m_contacts) {
        if (!contact.stuck && now - contact.heard >= m_stuckAfter) {
            Stick(contact, now, out);
        }
    }
}

void ContactTracker::Stick(Contact& contact, Uint32 now, std::deque<MSG>& out)
{
    contact.stuck = true;
    contact.wasStuck = true;
    CONTACT& c = contact.info;
    if (!contact.swallowed) {
        CONTACT stuck = c;
        stuck.time = now;
        out.push_back(Message(WM_CONTACTSTUCK, 0, stuck));
        if (c.primary) {
            // Its stroke ends where it sits, reaching neither the quit box nor the clear zone.
            out.push_back(Message(WM_CANCELMODE, 0, stuck));
        }
    }
    if (c.primary) {
        m_tap.valid = false;
    }
    if (IsHeld(c)) {
        m_hold.active = false;
    }
    c.primary = false;
}

}  // namespace platform::sdl
