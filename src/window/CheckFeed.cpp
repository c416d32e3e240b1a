#include "window/CheckFeed.h"

#include <algorithm>
#include <utility>

#include "window/StrokeRules.h"

namespace window {

namespace {

bool Within(const measure::Sample& s, bool (*zone)(CPoint, int, int), int width, int height)
{
    return zone(CPoint(static_cast<int>(s.x), static_cast<int>(s.y)), width, height);
}

// Whether the stroke began and ended inside `zone`.
bool InZone(const measure::StrokeRecord& stroke, bool (*zone)(CPoint, int, int), const measure::Screen& screen)
{
    return Within(stroke.samples.front(), zone, screen.width, screen.height) &&
           Within(stroke.samples.back(), zone, screen.width, screen.height);
}

// Whether every sample of the stroke stayed inside `zone`: during the wipe
// step a stroke that leaves a zone wipes through it, and only a tap there
// does the zone's deed.
bool WhollyIn(const measure::StrokeRecord& stroke, bool (*zone)(CPoint, int, int), const measure::Screen& screen)
{
    return std::all_of(stroke.samples.begin(), stroke.samples.end(),
                       [&](const measure::Sample& s) { return Within(s, zone, screen.width, screen.height); });
}

// Which of the zones whose tap does the same in every step `pt` is in.
check::Zone ZoneOf(CPoint pt, const measure::Screen& screen)
{
    return InQuitBox(pt, screen.width, screen.height)     ? check::Zone::QuitBox
           : InClearZone(pt, screen.width, screen.height) ? check::Zone::ClearZone
                                                          : check::Zone::None;
}

// The mouse as a contact of its own, as the session keeps it.
constexpr measure::ContactKey kMouse{-1, 0};

measure::ContactKey KeyOf(const CONTACT& c)
{
    return measure::ContactKey{c.device, c.id};
}

}  // namespace

CheckFeed::CheckFeed(check::Check check, std::size_t strokesBefore, double verdictMs)
    : m_check(std::move(check)), m_nStrokesFed(strokesBefore), m_verdictMs(verdictMs)
{
}

CheckFeed::Reply CheckFeed::Feed(const MSG& msg, const measure::Session& session, double nowMs)
{
    m_check.SetClock(nowMs);
    const Reply reply = Take(msg, session.GetScreen(), nowMs);
    const std::size_t fedBefore = m_nStrokesFed;
    FeedStrokes(session);
    if (m_nStrokesFed != fedBefore) {
        m_keptTrace = m_check.FailedTry();
    }
    const Reply changed = Changed(reply);
    if (changed.verdict && m_verdictMs > 0) {
        m_verdictDueMs = nowMs + m_verdictMs;
    }
    return changed;
}

bool CheckFeed::Refuses(const MSG& msg) const
{
    if (msg.touch || m_check.MouseAllowed() || m_bVerdict) {
        return false;
    }
    return msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_LBUTTONUP ||
           msg.message == WM_MOUSEMOVE;
}

// What the message itself does to the check, before the strokes it finished.
CheckFeed::Reply CheckFeed::Take(const MSG& msg, const measure::Screen& screen, double nowMs)
{
    Reply reply;
    switch (msg.message) {
    case WM_CONTEXTMENU: reply.taken = true; break;
    case WM_TIMER:
        m_check.Tick(nowMs);
        reply.destroy = m_verdictDueMs && nowMs >= *m_verdictDueMs;
        break;
    case WM_CONTACTDOWN:
        ++m_nContactsDown;
        m_bMouseRefused = false;
        Land(msg, screen, nowMs);
        Touch(msg, check::Check::Phase::Down, nowMs);
        CountContacts(nowMs);
        StrokeStarts(reply);
        break;
    case WM_CONTACTUPDATE: Touch(msg, check::Check::Phase::Move, nowMs); break;
    case WM_CONTACTUP:
    case WM_CONTACTCANCEL:
        m_nContactsDown = std::max(m_nContactsDown - 1, 0);
        Lift(msg, screen);
        Touch(msg, check::Check::Phase::Up, nowMs);
        CountContacts(nowMs);
        break;
    case WM_CONTACTSTUCK:
        m_check.OnStuck();
        Touch(msg, check::Check::Phase::Stuck, nowMs);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return TakeMouse(msg, screen, nowMs);
    default: break;
    }
    return reply;
}

// The mouse's messages, the primary contact's among them: refused where the
// check wants a finger, else counted as one contact where it stands in for a
// finger, and the verdict screen's own.
CheckFeed::Reply CheckFeed::TakeMouse(const MSG& msg, const measure::Screen& screen, double nowMs)
{
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
    if (Refuses(msg)) {
        m_bMouseRefused = m_bMouseRefused || press;
        return Reply{true, false, false};
    }
    if (!msg.touch && !m_bVerdict && (press || msg.message == WM_LBUTTONUP) && m_bMouseDown != press) {
        m_bMouseDown = press;
        if (press) {
            Land(msg, screen, nowMs);
        } else {
            Lift(msg, screen);
        }
        CountContacts(nowMs);
    }
    if (press) {
        m_bVerdictPress = m_bVerdict;
    }
    // Only a tap that began on the verdict screen ends it: the fingers of the
    // last step lift after it shows.
    Reply reply{m_bVerdict, msg.message == WM_LBUTTONUP && m_bVerdictPress, false};
    if (press) {
        StrokeStarts(reply);
    }
    return reply;
}

// A contact, or the mouse where it stands in for one, landed or lifted: the
// mouse is always the primary.
void CheckFeed::Land(const MSG& msg, const measure::Screen& screen, double nowMs)
{
    const CPoint pt = msg.touch ? msg.contact.pt : msg.pt;
    m_check.OnLanding(msg.touch ? KeyOf(msg.contact) : kMouse, pt.x, pt.y, ZoneOf(pt, screen), nowMs);
}

void CheckFeed::Lift(const MSG& msg, const measure::Screen& screen)
{
    const CPoint pt = msg.touch ? msg.contact.pt : msg.pt;
    m_check.OnLift(msg.touch ? KeyOf(msg.contact) : kMouse, ZoneOf(pt, screen), !msg.touch || msg.contact.primary);
}

// A touch contact's place, for the separation step, before the count of
// contacts down can end the step before it.
void CheckFeed::Touch(const MSG& msg, check::Check::Phase phase, double nowMs)
{
    m_check.OnContact(KeyOf(msg.contact), msg.contact.pt.x, msg.contact.pt.y, phase, nowMs);
}

// A stroke begins: the kept trace of the last failed try goes, at once.
void CheckFeed::StrokeStarts(Reply& reply)
{
    if (m_keptTrace) {
        m_keptTrace.reset();
        reply.repaint = true;
        reply.repaintNow = true;
    }
}

void CheckFeed::CountContacts(double nowMs)
{
    m_check.OnContactsDown(m_nContactsDown + (m_bMouseDown ? 1 : 0), nowMs);
}

CheckFeed::Reply CheckFeed::Key(WPARAM key)
{
    if (m_bVerdict) {
        return Reply{true, key == VK_RETURN || key == VK_ESCAPE, false};
    }
    if (key == VK_ESCAPE) {
        m_check.Escape();
    } else if (key == VK_BACK) {
        m_check.Back();
        m_keptTrace.reset();  // the try it kept is forgotten with its step
    }
    return Changed(Reply{true, false, false});
}

// The strokes the session finished since the last look, in the order they
// ended: the primary contact's go to the check, but a tap in the clear zone
// goes back and one in the quit box aborts (during the wipe step, only a
// stroke that never left the zone is such a tap). Past the session's cap a stroke
// may have no place, and is judged all the same; one message ends at most one
// stroke, so the latest is all there is to see then.
void CheckFeed::FeedStrokes(const measure::Session& session)
{
    for (; m_nStrokesFed < session.StrokesMeasured(); ++m_nStrokesFed) {
        const std::optional<measure::FinishedStroke> finished = session.Measured(m_nStrokesFed);
        if (!finished) {
            continue;
        }
        const measure::StrokeRecord& stroke = *finished->record;
        if (!stroke.primary || stroke.samples.empty()) {
            continue;
        }
        const auto inZone = m_check.WipeDue() ? WhollyIn : InZone;
        if (inZone(stroke, InQuitBox, session.GetScreen())) {
            m_check.Abort();
        } else if (inZone(stroke, InClearZone, session.GetScreen())) {
            m_check.Back();
        } else {
            m_check.OnStroke(finished->place.value_or(check::kLeftOut), stroke);
        }
    }
}

// Adds to `reply` what the check's new state asks of the window: its end once
// the check was aborted or timed out, else a repaint when what the screen shows
// of the check changed.
CheckFeed::Reply CheckFeed::Changed(Reply reply)
{
    const check::State state = m_check.GetState();
    if (state == check::State::Aborted || state == check::State::TimedOut) {
        reply.destroy = true;
        return reply;
    }
    if (!m_check.Running() && !m_bVerdict) {
        m_bVerdict = true;
        reply.repaint = true;
        reply.verdict = true;
        return reply;
    }
    const std::size_t step = m_check.Current();
    const check::StepOutcome none;
    const check::StepOutcome& due = step < m_check.Outcomes().size() ? m_check.Outcomes()[step] : none;
    const Shown shown{step,
                      due.tries,
                      m_check.EscapeArmed(),
                      m_check.ContactsDown(),
                      m_bMouseRefused,
                      due.strays,
                      m_keptTrace,
                      m_check.SecondsLeft(),
                      due.ghosts.size() + static_cast<std::size_t>(due.ghostsDropped),
                      due.stuck};
    if (!(shown == m_shown)) {
        m_shown = shown;
        reply.repaint = true;
    }
    return reply;
}

}  // namespace window
