// Touch contacts from SDL's finger events: which contact is primary, the
// messages each change makes, press-and-hold and the double tap. A pure
// translation: it reads neither the clock nor SDL's state except through what
// it is given, so tests feed it finger events without a window.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Input.h"
#include "platform/Screens.h"
#include "platform/Types.h"

namespace platform::sdl {

// How SDL's finger fractions map onto window pixels.
enum class FingerScale {
    kSizeLessOne,  // X11 (and XWayland): pixels / (size - 1), whole pixels only
    kSize,         // Wayland and the rest: surface pixels / size, fractions kept
};

// What the translation knows of the window its events are for.
struct WindowFrame {
    int width = 0;   // client pixels
    int height = 0;  // client pixels
    CPoint origin;   // desktop pixels of the client area's top-left corner
    FingerScale scale = FingerScale::kSize;
    double pixelsPerMm = kFallbackPixelsPerInch / kMillimetresPerInch;  // of the screen the window is on
    Uint32 doubleClickTime = 500;  // milliseconds between two presses of a double click
};

// A finger's position in client pixels; nothing when SDL gave no number.
std::optional<CPoint> FingerPixels(float x, float y, const WindowFrame& frame);

class ContactTracker {
public:
    // The fingers SDL itself has down on a device now, or nothing when it cannot
    // say for sure (it knows no such device, or finger events still wait in its queue).
    using FingersDown = std::function<std::optional<std::vector<SDL_FingerID>>(SDL_TouchID)>;

    explicit ContactTracker(FingersDown fingersDown) : m_fingersDown(std::move(fingersDown)) {}

    // Appends the messages one finger event makes. `modifiers` are the MK_SHIFT
    // and MK_CONTROL flags held, which the primary contact's mouse messages carry.
    void Translate(const SDL_TouchFingerEvent& e, const WindowFrame& frame, WPARAM modifiers, std::deque<MSG>& out);

    // Press-and-hold: a primary contact alone that stays within kHoldSlop pixels
    // for kHoldTime opens the context menu where it is, a touch panel having no
    // right button. The SDL tick at which it fires, while one is pending.
    std::optional<Uint32> HoldDue() const;
    // At `now` (SDL ticks): the stroke the contact began is cancelled, the menu
    // asked for, and the rest of that contact goes to nobody.
    void FireHoldIfDue(Uint32 now, const WindowFrame& frame, std::deque<MSG>& out);

    // Whether a held touch opens the menu; a guided check keeps every touch for itself.
    void SetPressAndHold(bool on) { m_pressAndHold = on; }

    // A contact SDL has said nothing of for `ms` is stuck: the panel lost its
    // lift. It gives up the primary role, so the next finger to land is the
    // primary and reaches the quit box, the clear zone and the menu; a stuck
    // primary's stroke ends, without an end mark. It stays down, counted, and
    // stops being stuck at its next move, as a contact of its own.
    void SetStuckAfter(Uint32 ms) { m_stuckAfter = ms; }
    // The SDL tick at which the next contact becomes stuck, while any is down and not stuck.
    std::optional<Uint32> StuckDue() const;
    // At `now` (SDL ticks): WM_CONTACTSTUCK for each contact that has become stuck.
    void FireStuckIfDue(Uint32 now, std::deque<MSG>& out);
    static constexpr Uint32 kDefaultStuckAfter = 30000;  // milliseconds

    bool AnyDown() const { return !m_contacts.empty(); }
    // Cancels the contacts SDL no longer has down, which would otherwise keep
    // later fingers from being primary and the mouse from moving.
    void EndLost(std::deque<MSG>& out) { EndStale(0, 0, out, false); }
    // The window system took every touch back: each contact ends as lost, where
    // it last was, whatever SDL still believes down.
    void CancelAll(std::deque<MSG>& out);

    static constexpr Uint32 kHoldTime = 1000;  // milliseconds
    static constexpr int kHoldSlop = 10;       // client pixels, either way
    // A second tap counts as a double tap within this distance of the first, in
    // millimetres on the screen. A fingertip's contact patch is 8-10 mm across, and
    // two taps aimed at one spot land within a few millimetres of each other: half
    // a fingertip keeps them together. Taps aimed at the two edges of a tolerance
    // band (1 % of the screen to either side of a line: 3.5 mm on a 15.6 inch
    // panel, 5 mm on 24 inches) are at least 7 mm apart and stay two strokes.
    static constexpr double kDoubleTapMm = 5.0;

private:
    struct Contact {
        CONTACT info;            // as last reported
        bool swallowed = false;  // taken by press-and-hold: its events go to nobody
        bool stuck = false;      // nothing heard of it for m_stuckAfter
        bool wasStuck = false;   // stuck, now or before: it holds no role, and the next finger is the primary
        Uint32 heard = 0;        // SDL ticks of its last event
    };

    void Down(const SDL_TouchFingerEvent& e, CPoint at, const WindowFrame& frame, WPARAM modifiers,
              std::deque<MSG>& out);
    void Motion(Contact& c, CPoint at, Uint32 time, WPARAM modifiers, std::deque<MSG>& out);
    // Whether a contact can land: there is room, or a stuck one gave up its place.
    bool MakeRoom(std::deque<MSG>& out);
    // Takes contact `index` off the list; nothing when press-and-hold took it,
    // since nothing more of such a contact goes anywhere.
    std::optional<Contact> TakeOff(std::size_t index);
    void Up(std::size_t index, CPoint at, Uint32 time, WPARAM modifiers, std::deque<MSG>& out);
    void Cancel(std::size_t index, std::deque<MSG>& out);
    // Cancels the contacts SDL no longer has down, all but the one an event is for (with `except`).
    void EndStale(SDL_TouchID exceptDevice, SDL_FingerID exceptId, std::deque<MSG>& out, bool except = true);
    std::optional<std::size_t> Find(SDL_TouchID device, SDL_FingerID id) const;
    bool IsHeld(const CONTACT& c) const { return m_hold.device == c.device && m_hold.id == c.id; }
    bool IsDoubleTap(CPoint at, Uint32 time, const WindowFrame& frame) const;
    // The contact has been stuck since `now`: it gives up the primary role.
    void Stick(Contact& contact, Uint32 now, std::deque<MSG>& out);

    FingersDown m_fingersDown;
    bool m_pressAndHold = true;
    Uint32 m_stuckAfter = kDefaultStuckAfter;
    std::vector<Contact> m_contacts;  // those down, in the order they landed

    struct Hold {
        bool active = false;
        SDL_TouchID device = 0;
        SDL_FingerID id = 0;
        Uint32 since = 0;  // SDL ticks
        CPoint at;         // client pixels
    } m_hold;

    // The last primary press, the first half of a double tap.
    struct Tap {
        bool valid = false;
        CPoint at;  // client pixels
        Uint32 time = 0;
    } m_tap;
};

}  // namespace platform::sdl
