// The window's messages as the samples of a measuring session: each touch
// contact's from its contact messages, the mouse's from the left button's press
// alone to its release. It holds the session, which the window keeps, and the
// screen the session measures on; it draws nothing and needs no window. The
// panel's health, when given, watches the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "health/Tracker.h"
#include "measure/Session.h"
#include "platform/Types.h"

namespace window {

class MeasuringFeed {
public:
    explicit MeasuringFeed(measure::Session& session, health::Tracker* health = nullptr)
        : m_session(session), m_health(health)
    {
    }

    // The limits strokes are judged against, and the panel's size when the user stated it.
    void SetMeasuring(const measure::Limits& limits, std::optional<measure::Millimetres> panelSize);
    const measure::Limits& GetLimits() const { return m_limits; }
    // The screen's own size as the screen layer reports it; none when it does not.
    void SetScreenSize(std::optional<measure::Millimetres> size) { m_screenSize = size; }
    // The screen as the session measures on it: an area of `width` x `height`
    // pixels, the tolerance per mille, and the stated panel size, else the screen's own.
    measure::Screen ScreenOf(int width, int height, int tolerancePerMille) const;

    // Hands the session the sample `msg` carries, if any. `nowMs` is the time
    // of a mouse message, which carries none: milliseconds on the clock that
    // contact times count on.
    void Feed(const MSG& msg, double nowMs);

    // A touch device's name as the report gives it: the window system's, else "touch <id>".
    static std::string DeviceName(std::int64_t device);

private:
    void FeedContact(UINT message, const CONTACT& contact);
    void FeedMouse(const MSG& msg, double nowMs);
    void Down(measure::ContactKey contact, bool primary, const std::string& device, measure::Sample sample);
    void Move(measure::ContactKey contact, measure::Sample sample);
    void Up(measure::ContactKey contact, measure::Sample sample);
    void CutShort(measure::ContactKey contact, double tMs);

    measure::Session& m_session;
    health::Tracker* m_health;
    measure::Limits m_limits;
    std::optional<measure::Millimetres> m_panelSize;   // as the user stated it
    std::optional<measure::Millimetres> m_screenSize;  // as the screen reports it
    bool m_bMouseMeasured = false;                     // the mouse's stroke is open in the session
};

}  // namespace window
