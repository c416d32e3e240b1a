// The panel's health over a session: its breaks, gaps and blips, each where
// and when it happened, and its coverage. It watches the measuring session
// (Session::Watch) and judges each stroke from the session's own samples as
// the stroke ends, so that it keeps no sample of an open stroke: only the
// latest lifts and lists of at most kMaxEntries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "health/Coverage.h"
#include "health/Rules.h"
#include "measure/Session.h"

namespace health {

// Entries a list keeps; past it they are only counted.
constexpr std::size_t kMaxEntries = 1000;
// Lifts a landing is matched against: more contacts than a panel reports at once.
constexpr std::size_t kRecentLifts = 16;

struct Event {
    Spot at;
    measure::ContactKey contact;
};

// At most kMaxEntries events, in the order they happened, and how many more were left out.
class EventList {
public:
    void Add(const Event& event);
    std::span<const Event> Entries() const { return m_entries; }
    std::uint64_t LeftOut() const { return m_leftOut; }
    std::uint64_t Count() const { return m_entries.size() + m_leftOut; }

private:
    std::vector<Event> m_entries;
    std::uint64_t m_leftOut = 0;
};

class Tracker final : public measure::StrokeWatcher {
public:
    Tracker() = default;
    // `countBlips`: whether contacts of a moment count as blips, as they do in
    // free use (a guided check asks for taps of its own).
    explicit Tracker(const measure::Screen& screen, bool countBlips = true);

    // The screen new samples are taken on, as the session's SetScreen.
    void SetScreen(const measure::Screen& screen);

    // What the session it watches tells it.
    void Landed(measure::ContactKey contact, const measure::Sample& sample) override;
    void Ended(measure::ContactKey contact, std::span<const measure::Sample> samples, double endMs) override;
    void PastCap(measure::ContactKey contact, const measure::Sample& sample) override;

    const EventList& Breaks() const { return m_breaks; }
    const EventList& Gaps() const { return m_gaps; }
    const EventList& Blips() const { return m_blips; }
    const Coverage& GetCoverage() const { return m_coverage; }

private:
    struct RecentLift {
        Lift lift;
        measure::ContactKey contact;
    };

    void KeepLift(const Lift& lift, measure::ContactKey contact);

    measure::Screen m_screen;
    bool m_bCountBlips = true;
    std::vector<RecentLift> m_lifts;  // the latest moving lifts, oldest first
    std::vector<double> m_scratch;
    EventList m_breaks;
    EventList m_gaps;
    EventList m_blips;
    Coverage m_coverage;
};

}  // namespace health
