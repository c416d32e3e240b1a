// The calibration in the window, as the guided check is (window/CheckFeed):
// the primary contact's finished strokes become taps, Backspace or a tap in
// the clear zone goes back, Escape twice or a tap in the quit box aborts,
// and only touch counts unless the mouse is allowed. Once the calibration has
// its verdict the verdict screen shows, which a tap, Enter or Escape ends, or
// the wake-up due when it has shown for its time. It draws nothing and needs
// no window.
#pragma once

#include <cstddef>
#include <optional>

#include "calibrate/Calibration.h"
#include "measure/Session.h"
#include "platform/Types.h"
#include "window/CheckFeed.h"

namespace window {

class CalibrateFeed {
public:
    using Reply = CheckFeed::Reply;

    // `strokesBefore`: the strokes measured before the calibration began;
    // `verdictMs`: how long the verdict screen shows, 0 for until a tap.
    CalibrateFeed(calibrate::Calibration calibration, std::size_t strokesBefore, double verdictMs, bool allowMouse);

    // After the session measured the message, before the handlers see it.
    Reply Feed(const MSG& msg, const measure::Session& session, double nowMs);
    // Whether `msg` is the mouse where a finger is wanted: neither measured nor handled.
    bool Refuses(const MSG& msg) const;
    Reply Key(WPARAM key);

    const calibrate::Calibration& GetCalibration() const { return m_calibration; }
    bool VerdictShown() const { return m_bVerdict; }
    std::optional<double> VerdictDueMs() const { return m_verdictDueMs; }
    bool MouseRefused() const { return m_bMouseRefused; }
    // The last stroke moved too far to be a tap, and did not count.
    bool NotATap() const { return m_bNotATap; }

private:
    Reply Take(const MSG& msg, double nowMs);
    void FeedStrokes(const measure::Session& session);
    Reply Changed(Reply reply);

    calibrate::Calibration m_calibration;
    std::size_t m_nStrokesFed = 0;
    double m_verdictMs = 0;
    bool m_bAllowMouse = false;
    bool m_bMouseRefused = false;
    bool m_bNotATap = false;
    bool m_bVerdict = false;
    bool m_bVerdictPress = false;
    std::optional<double> m_verdictDueMs;
    struct Shown {
        calibrate::Phase phase = calibrate::Phase::Fit;
        int index = 0;
        bool escapeArmed = false;
        bool mouseRefused = false;
        bool notATap = false;
        bool operator==(const Shown&) const = default;
    } m_shown;
};

}  // namespace window
