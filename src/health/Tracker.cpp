#include "health/Tracker.h"

#include <algorithm>

namespace health {

void EventList::Add(const Event& event)
{
    if (m_entries.size() < kMaxEntries) {
        m_entries.push_back(event);
    } else {
        ++m_leftOut;
    }
}

Tracker::Tracker(const measure::Screen& screen, bool countBlips)
    : m_screen(screen), m_bCountBlips(countBlips), m_coverage(screen)
{
}

// The coverage starts again on a screen of another size: its cells would not
// be the same places.
void Tracker::SetScreen(const measure::Screen& screen)
{
    const bool sameArea = screen.width == m_screen.width && screen.height == m_screen.height &&
                          screen.size.MmPerPixelX() == m_screen.size.MmPerPixelX() &&
                          screen.size.MmPerPixelY() == m_screen.size.MmPerPixelY();
    m_screen = screen;
    if (!sameArea) {
        m_coverage = Coverage(screen);
    }
}

// A landing that continues a lift is a break at the lift; that lift is used up.
void Tracker::Landed(measure::ContactKey /*contact*/, const measure::Sample& sample)
{
    for (auto lift = m_lifts.begin(); lift != m_lifts.end(); ++lift) {
        if (IsBreak(lift->lift, sample, m_screen.size)) {
            m_breaks.Add(Event{lift->lift.at, lift->contact});
            m_lifts.erase(lift);
            break;
        }
    }
}

// A sample no stroke keeps still lands somewhere.
void Tracker::PastCap(measure::ContactKey /*contact*/, const measure::Sample& sample)
{
    m_coverage.Record(std::span(&sample, 1));
}

void Tracker::Ended(measure::ContactKey contact, std::span<const measure::Sample> samples, double endMs)
{
    m_coverage.Record(samples);
    FindGaps(samples, m_screen.size, m_scratch, [&](const Spot& at) { m_gaps.Add(Event{at, contact}); });
    if (m_bCountBlips && IsBlip(samples, endMs)) {
        m_blips.Add(Event{SpotOf(samples.front(), m_screen.size), contact});
    }
    KeepLift(LiftOf(samples, m_screen.size), contact);
}

void Tracker::KeepLift(const Lift& lift, measure::ContactKey contact)
{
    if (!lift.Moving()) {
        return;
    }
    if (m_lifts.size() == kRecentLifts) {
        m_lifts.erase(m_lifts.begin());
    }
    m_lifts.push_back(RecentLift{lift, contact});
}

}  // namespace health
