/*
 * Drives a calibration from window messages, keys and finished strokes, and answers each with what
 * the window must do. Feed lets the message act first, then passes on the strokes measured since
 * the last call, and finally compares the state with what was last reported, so that a repaint is
 * asked for only on a change. Keys end in the same comparison. Once the verdict is shown, input
 * serves only to close it.
 */
#include "window/CalibrateFeed.h"

#include <utility>

#include "window/StrokeRules.h"

namespace window {

namespace {

bool IsMouse(const MSG& msg)
{
    return msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_LBUTTONUP ||
           msg.message == WM_MOUSEMOVE;
}

CPoint PixelOf(const measure::Sample& s)
{
    // The cast drops the fraction, so 99.9 is pixel 99; the calibration itself gets the unrounded
    // position.
    return CPoint(static_cast<int>(s.x), static_cast<int>(s.y));
}

// A tap in `zone`: it landed and lifted there.
bool TapIn(const measure::StrokeRecord& stroke, bool (*zone)(CPoint, int, int), const measure::Screen& screen)
{
    // Both ends must lie in the zone, so a contact that slides out before lifting does not trigger
    // it.
    return zone(PixelOf(stroke.samples.front()), screen.width, screen.height) &&
           zone(PixelOf(stroke.samples.back()), screen.width, screen.height);
}

}  // namespace

CalibrateFeed::CalibrateFeed(calibrate::Calibration calibration, std::size_t strokesBefore, double verdictMs,
                             bool allowMouse)
    : m_calibration(std::move(calibration)),
      m_nStrokesFed(strokesBefore),
      m_verdictMs(verdictMs),
      m_bAllowMouse(allowMouse)
{
}

bool CalibrateFeed::Refuses(const MSG& msg) const
{
    // Once the verdict shows, the mouse is let through even where it is not allowed, so that a
    // click can end the screen.
    return !msg.touch && !m_bAllowMouse && !m_bVerdict && IsMouse(msg);
}

CalibrateFeed::Reply CalibrateFeed::Feed(const MSG& msg, const measure::Session& session, double nowMs)
{
    const Reply reply = Take(msg, nowMs);
    FeedStrokes(session);
    const Reply changed = Changed(reply);
    // The verdict is reported once, so the due time is set once and later messages do not push it
    // back.
    if (changed.verdict && m_verdictMs > 0) {
        m_verdictDueMs = nowMs + m_verdictMs;
    }
    return changed;
}

// What the message itself does, before the strokes it finished.
CalibrateFeed::Reply CalibrateFeed::Take(const MSG& msg, double nowMs)
{
    Reply reply;
    if (msg.message == WM_CONTEXTMENU) {
        reply.taken = true;
    } else if (msg.message == WM_TIMER) {
        m_calibration.Tick(nowMs);
        reply.destroy = m_verdictDueMs && nowMs >= *m_verdictDueMs;
    } else if (msg.message == WM_CONTACTDOWN) {
        m_bMouseRefused = false;
    } else if (IsMouse(msg)) {
        const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
        if (Refuses(msg)) {
            // Moves and releases are refused too, but only a press raises the flag, which then
            // stays until a finger lands.
            m_bMouseRefused = m_bMouseRefused || press;
            return Reply{true, false, false};
        }
        if (press) {
            // Noted at the press, so the release of a tap begun before the verdict appeared cannot
            // close it unread.
            m_bVerdictPress = m_bVerdict;
        }
        // Only a tap that began on the verdict screen ends it.
        reply = Reply{m_bVerdict, msg.message == WM_LBUTTONUP && m_bVerdictPress, false};
    }
    return reply;
}

CalibrateFeed::Reply CalibrateFeed::Key(WPARAM key)
{
    if (m_bVerdict) {
        return Reply{true, key == VK_RETURN || key == VK_ESCAPE, false};
    }
    if (key == VK_ESCAPE) {
        m_calibration.Escape();
    } else if (key == VK_BACK) {
        m_calibration.Back();
    }
    return Changed(Reply{true, false, false});
}

// The primary contact's strokes, in the order they ended: a tap in the quit
// box aborts, one in the clear zone goes back, a stroke that moved is no tap,
// and every other tap counts where it landed.
void CalibrateFeed::FeedStrokes(const measure::Session& session)
{
    for (; m_nStrokesFed < session.StrokesMeasured(); ++m_nStrokesFed) {
        const std::optional<measure::FinishedStroke> finished = session.Measured(m_nStrokesFed);
        // Skipped strokes still advance the counter, so none is looked at twice; the test for
        // samples also guards the first and last sample read below.
        if (!finished || !finished->record->primary || finished->record->samples.empty() || !m_calibration.Running()) {
            continue;
        }
        const measure::StrokeRecord& stroke = *finished->record;
        m_bNotATap = false;
        // The zones are tested before the kind of stroke, so one that wandered but began and ended
        // in the quit box still aborts.
        if (TapIn(stroke, InQuitBox, session.GetScreen())) {
            m_calibration.Abort();
        } else if (TapIn(stroke, InClearZone, session.GetScreen())) {
            m_calibration.Back();
        } else if (stroke.figures.kind == measure::StrokeKind::Trace) {
            m_bNotATap = true;
        } else {
            const measure::Sample& landed = stroke.samples.front();
            m_calibration.OnTap(calibrate::Point{landed.x, landed.y});
        }
    }
}

CalibrateFeed::Reply CalibrateFeed::Changed(Reply reply)
{
    const calibrate::State state = m_calibration.GetState();
    // Checked before the verdict, so an aborted or timed-out calibration closes without showing
    // one.
    if (state == calibrate::State::Aborted || state == calibrate::State::TimedOut) {
        reply.destroy = true;
        return reply;
    }
    if (!m_calibration.Running() && !m_bVerdict) {
        m_bVerdict = true;
        reply.repaint = true;
        reply.verdict = true;
        return reply;
    }
    // These five values decide the repaint; a change in anything else passes without one from
    // here.
    const Shown shown{m_calibration.GetPhase(), m_calibration.DueIndex(), m_calibration.EscapeArmed(), m_bMouseRefused,
                      m_bNotATap};
    if (!(shown == m_shown)) {
        m_shown = shown;
        reply.repaint = true;
    }
    return reply;
}

}  // namespace window
