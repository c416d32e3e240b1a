// The guided check in the window: the check is fed the session's finished
// strokes and the contacts down, Backspace or a tap in the clear zone goes back
// a step, Escape twice or a tap in the quit box aborts, and the keys and the
// menu of the free pattern do nothing. Once every step has its verdict the
// verdict screen shows, which a tap, Enter or Escape ends, or the wake-up due
// when it has shown for its time. Messages in, calls
// to the check out, and a reply that tells the window what to do; it draws
// nothing and needs no window. Only touch counts unless the check allows the
// mouse: a mouse press then shows that the check wants a finger, and neither
// the session nor the check sees the mouse.
#pragma once

#include <cstddef>
#include <optional>

#include "check/Check.h"
#include "measure/Session.h"
#include "platform/Types.h"

namespace window {

class CheckFeed {
public:
    // What the window does after the check saw a message, in this order.
    struct Reply {
        bool taken = false;    // the message goes no further: no handler sees it
        bool destroy = false;  // the window ends: aborted, timed out, or the verdict screen closed
        bool repaint = false;  // what the screen shows of the check changed
        bool verdict = false;  // the verdict is known: the verdict screen shows from now
        // The repaint is due before the message's own drawing: the kept trace
        // of a failed try goes before the new stroke's start mark is drawn.
        bool repaintNow = false;
        bool operator==(const Reply&) const = default;
    };

    // `strokesBefore`: the strokes the session measured before the check began,
    // which it never sees; `verdictMs`: how long the verdict screen shows before
    // it closes by itself, 0 for until a tap, Enter or Escape.
    CheckFeed(check::Check check, std::size_t strokesBefore, double verdictMs = 0);

    // The check's own handling of a message, after the session measured it and
    // before the handlers see it. The quit box and the clear zone are those of
    // the area the session measures on; `nowMs` is the clock a wake-up is due on.
    Reply Feed(const MSG& msg, const measure::Session& session, double nowMs);
    // Whether `msg` is the mouse where the check wants a finger: the session
    // does not measure it, and Feed takes it from the handlers.
    bool Refuses(const MSG& msg) const;
    // Every key belongs to the check while it runs: C, R, M and the menu keys do nothing.
    Reply Key(WPARAM key);

    const check::Check& GetCheck() const { return m_check; }
    // The verdict screen shows instead of the pattern.
    bool VerdictShown() const { return m_bVerdict; }
    // When the verdict screen closes by itself; nothing before it shows, or when it waits for a tap.
    std::optional<double> VerdictDueMs() const { return m_verdictDueMs; }
    int ContactsDown() const { return m_nContactsDown; }
    // A mouse press was refused since the last touch: the instruction's place says so.
    bool MouseRefused() const { return m_bMouseRefused; }
    // The session's index of the failed try whose trace the screen keeps until the next stroke starts.
    std::optional<std::size_t> KeptTrace() const { return m_keptTrace; }

private:
    Reply Take(const MSG& msg, const measure::Screen& screen, double nowMs);
    Reply TakeMouse(const MSG& msg, const measure::Screen& screen, double nowMs);
    void Land(const MSG& msg, const measure::Screen& screen, double nowMs);
    void Lift(const MSG& msg, const measure::Screen& screen);
    void Touch(const MSG& msg, check::Check::Phase phase, double nowMs);
    void CountContacts(double nowMs);
    void StrokeStarts(Reply& reply);
    void FeedStrokes(const measure::Session& session);
    Reply Changed(Reply reply);

    check::Check m_check;
    std::size_t m_nStrokesFed = 0;  // the strokes measured that the check has seen
    int m_nContactsDown = 0;        // touch contacts down now
    bool m_bMouseDown = false;      // the mouse's button is down, where it stands in for a finger
    bool m_bMouseRefused = false;   // a mouse press was refused since the last touch
    bool m_bVerdict = false;        // the verdict screen is shown
    bool m_bVerdictPress = false;   // a press began on the verdict screen
    double m_verdictMs = 0;         // how long the verdict screen shows; 0: until a tap
    std::optional<double> m_verdictDueMs;
    std::optional<std::size_t> m_keptTrace;
    // What the screen shows of the check, to repaint when it changes.
    struct Shown {
        std::size_t step = 0;
        int tries = 0;
        bool escapeArmed = false;
        int contactsDown = 0;
        bool mouseRefused = false;
        int strays = 0;
        std::optional<std::size_t> keptTrace;
        int secondsLeft = 0;
        std::size_t ghosts = 0;
        int stuck = 0;
        bool operator==(const Shown&) const = default;
    } m_shown;
};

}  // namespace window
