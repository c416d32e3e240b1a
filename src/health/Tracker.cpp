#include "health/Tracker.h"

#include <algorithm>
#include <utility>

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

Tracker::OpenStroke* Tracker::Find(measure::ContactKey contact)
{
    for (OpenStroke& stroke : m_open) {
        if (stroke.contact == contact) {
            return &stroke;
        }
    }
    return nullptr;
}

// A stroke keeps as many samples as the session measures it on; the
// coverage records the rest at once.
void Tracker::Append(OpenStroke& stroke, measure::Sample sample)
{
    if (stroke.samples.size() < measure::kKeptSampleCap) {
        stroke.samples.push_back(sample);
    } else {
        m_coverage.Record(std::span(&sample, 1));
    }
}

void Tracker::Down(measure::ContactKey contact, measure::Sample sample)
{
    if (const OpenStroke* open = Find(contact)) {
        Finish(contact, open->samples.back().tMs);
    }
    Landed(sample);
    m_open.push_back(OpenStroke{contact, {}});
    Append(m_open.back(), sample);
}

void Tracker::Move(measure::ContactKey contact, measure::Sample sample)
{
    if (OpenStroke* stroke = Find(contact)) {
        Append(*stroke, sample);
    }
}

void Tracker::Up(measure::ContactKey contact, measure::Sample sample)
{
    if (OpenStroke* stroke = Find(contact)) {
        Append(*stroke, sample);
        Finish(contact, sample.tMs);
    }
}

void Tracker::CutShort(measure::ContactKey contact, double tMs)
{
    if (Find(contact) != nullptr) {
        Finish(contact, tMs);
    }
}

// A landing that continues a lift is a break at the lift; that lift is used up.
void Tracker::Landed(const measure::Sample& sample)
{
    for (auto lift = m_lifts.begin(); lift != m_lifts.end(); ++lift) {
        if (IsBreak(lift->lift, sample, m_screen.size)) {
            m_breaks.Add(Event{lift->lift.at, lift->contact});
            m_lifts.erase(lift);
            break;
        }
    }
}

void Tracker::Finish(measure::ContactKey contact, double endMs)
{
    OpenStroke* open = Find(contact);
    const std::vector<measure::Sample> samples = std::move(open->samples);
    if (open != &m_open.back()) {
        std::swap(*open, m_open.back());
    }
    m_open.pop_back();

    m_coverage.Record(samples);
    FindGaps(samples, m_screen.size, m_scratch, [&](const Spot& at) { m_gaps.Add(Event{at, contact}); });
    if (m_bCountBlips && IsBlip(samples, endMs)) {
        m_blips.Add(Event{SpotOf(samples.front(), m_screen.size), contact});
    }
    const Lift lift = LiftOf(samples, m_screen.size);
    if (lift.Moving()) {
        if (m_lifts.size() == kRecentLifts) {
            m_lifts.erase(m_lifts.begin());
        }
        m_lifts.push_back(RecentLift{lift, contact});
    }
}

}  // namespace health
