// The separation step: two fingers pressed together side by side, then drawn
// apart. The panel should report them as two contacts however close they are;
// the step keeps the least distance at which it did, and watches for the two
// becoming one (one lifts and the other is then where it was). Fingertips
// pressed together lie about 15-20 mm apart centre to centre, so a merge
// farther apart than the limit is the panel's fault and fails the step at
// once; closer merges are allowed kSeparationRounds times before it fails.
// Two contacts drawn kApartMm apart after they were pressed together pass it.
#include <algorithm>
#include <cmath>

#include "check/Check.h"

namespace check {

bool Check::SeparationDue() const
{
    return Running() && m_steps[m_current].kind == StepKind::Separation;
}

double Check::DistanceMm(double dxPx, double dyPx) const
{
    return std::hypot(dxPx * m_screen.size.MmPerPixelX(), dyPx * m_screen.size.MmPerPixelY());
}

void Check::OnContact(measure::ContactKey contact, double x, double y, Phase phase, double nowMs)
{
    if (!SeparationDue()) {
        m_spots.clear();
        m_lifted.reset();
        m_together = false;
        return;
    }
    const auto spot = std::find_if(m_spots.begin(), m_spots.end(), [&](const Spot& s) { return s.contact == contact; });
    if (phase == Phase::Down) {
        m_lifted.reset();
        if (spot == m_spots.end()) {
            m_spots.push_back(Spot{contact, x, y});
        }
    } else if (spot == m_spots.end()) {
        return;  // down before the step began, or stuck
    } else if (phase == Phase::Stuck) {
        m_spots.erase(spot);
        m_lifted.reset();
        m_together = m_together && m_spots.size() >= 2;
        return;
    } else if (phase == Phase::Up) {
        spot->x = x;
        spot->y = y;
        LiftApart(static_cast<std::size_t>(spot - m_spots.begin()), nowMs);
        return;
    } else {
        *spot = Spot{contact, x, y};
        if (MergesInto(contact, x, y, nowMs)) {
            return;
        }
    }
    Separate(nowMs);
}

// The least distance between two contacts down together, and the pass once
// the two, pressed together, are drawn far enough apart.
void Check::Separate(double nowMs)
{
    m_lastMs = std::max(m_lastMs, nowMs);
    if (m_spots.size() < 2) {
        return;
    }
    double least = 0;
    for (std::size_t i = 0; i < m_spots.size(); ++i) {
        for (std::size_t j = i + 1; j < m_spots.size(); ++j) {
            const double d = DistanceMm(m_spots[i].x - m_spots[j].x, m_spots[i].y - m_spots[j].y);
            least = i == 0 && j == 1 ? d : std::min(least, d);
        }
    }
    StepOutcome& outcome = m_outcomes[m_current];
    outcome.separationMm = std::min(outcome.separationMm.value_or(least), least);
    m_together = m_together || least < kTogetherMm;
    if (m_spots.size() == 2 && m_together && least >= kApartMm) {
        ++outcome.tries;
        outcome.reason = Reason::None;
        m_spots.clear();
        Advance(StepVerdict::Pass);
    }
}

// One of two contacts lifted: a merge if the other is within reach of where
// it lifted, now or at its next report.
void Check::LiftApart(std::size_t lifted, double nowMs)
{
    const Spot gone = m_spots[lifted];
    m_spots.erase(m_spots.begin() + static_cast<std::ptrdiff_t>(lifted));
    m_lifted.reset();
    m_together = m_together && m_spots.size() >= 2;
    if (m_spots.size() != 1) {
        return;
    }
    const Spot& survivor = m_spots.front();
    const Merge merge{nowMs - m_startMs, gone.x, gone.y, DistanceMm(gone.x - survivor.x, gone.y - survivor.y)};
    if (merge.distanceMm <= kMergeReachMm) {
        AddMerge(merge);
    } else {
        m_lifted = Lifted{survivor.contact, merge};
    }
}

// Whether the contact left after a lift, at (x, y) at `nowMs`, shows the two
// became one: a finger that lingers and only later moves there is no merge.
bool Check::MergesInto(measure::ContactKey survivor, double x, double y, double nowMs)
{
    if (!m_lifted || !(m_lifted->survivor == survivor)) {
        return false;
    }
    const Merge merge = m_lifted->merge;
    const bool merged =
        nowMs - m_startMs - merge.tMs <= kMergeWithinMs && DistanceMm(x - merge.x, y - merge.y) <= kMergeReachMm;
    m_lifted.reset();
    if (merged) {
        AddMerge(merge);
    }
    return merged;
}

void Check::AddMerge(const Merge& merge)
{
    StepOutcome& outcome = m_outcomes[m_current];
    outcome.merges.push_back(merge);
    ++outcome.tries;
    m_together = false;
    outcome.reason = Reason::Merged;  // shown until the next try passes
    if (merge.distanceMm > m_config.separationMm) {
        outcome.reason = Reason::MergedApart;
        Advance(StepVerdict::Fail);
    } else if (static_cast<int>(outcome.merges.size()) >= kSeparationRounds) {
        Advance(StepVerdict::Fail);
    }
}

}  // namespace check
