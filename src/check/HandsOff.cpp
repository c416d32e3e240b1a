// The hands-off step: for its time no one touches the screen, so every
// contact that lands is a ghost of the panel's own making, and a contact that
// becomes stuck is one too. The step runs to its end whatever it sees, so that
// the report holds every ghost of its time, and passes when it saw none.
#include <algorithm>
#include <cmath>

#include "check/Check.h"

namespace check {

namespace {

template <typename List, typename Item>
bool Erase(List& list, const Item& item)
{
    const auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end()) {
        return false;
    }
    list.erase(at);
    return true;
}

}  // namespace

bool Check::HandsOffDue() const
{
    return Running() && m_steps[m_current].kind == StepKind::HandsOff;
}

std::optional<double> Check::HandsOffEndMs() const
{
    if (!HandsOffDue() || !m_outcomes[m_current].startedMs) {
        return std::nullopt;
    }
    return m_startMs + *m_outcomes[m_current].startedMs + m_config.handsOffMs;
}

int Check::SecondsLeft() const
{
    const std::optional<double> end = HandsOffEndMs();
    return end && *end > m_nowMs ? static_cast<int>(std::ceil((*end - m_nowMs) / 1000)) : 0;
}

// The countdown changes each whole second before the end, and the end is due at the end.
std::optional<double> Check::HandsOffDueMs() const
{
    const std::optional<double> end = HandsOffEndMs();
    if (!end) {
        return std::nullopt;
    }
    const int left = SecondsLeft();
    return left > 1 ? *end - (left - 1) * 1000.0 : *end;
}

void Check::AlreadyDown(measure::ContactKey contact)
{
    if (std::find(m_down.begin(), m_down.end(), contact) == m_down.end()) {
        m_down.push_back(contact);
    }
    if (HandsOffDue()) {
        HoldContactsDown();
    }
}

// Whatever is down when the step begins was down before it: ignored until it lifts.
void Check::HoldContactsDown()
{
    m_held = m_down;
    m_inZone.clear();
}

// A landing on a zone waits for its lift: a tap there does the zone's deed and is no ghost.
void Check::OnLanding(measure::ContactKey contact, double x, double y, Zone zone, double nowMs)
{
    Erase(m_down, contact);
    Erase(m_spent, contact);  // an id down again is a new contact
    m_down.push_back(contact);
    if (!HandsOffDue() || !m_outcomes[m_current].startedMs) {
        return;
    }
    Erase(m_held, contact);
    const Ghost ghost{nowMs - m_startMs, x, y, contact.id};
    if (zone != Zone::None) {
        m_inZone.push_back(Landing{contact, ghost, zone});
        return;
    }
    AddGhost(ghost);
}

void Check::OnLift(measure::ContactKey contact, Zone zone, bool primary)
{
    Erase(m_down, contact);
    Erase(m_held, contact);
    const auto landing =
        std::find_if(m_inZone.begin(), m_inZone.end(), [&contact](const Landing& l) { return l.contact == contact; });
    if (landing == m_inZone.end()) {
        return;
    }
    const Landing landed = *landing;
    m_inZone.erase(landing);
    if (HandsOffDue() && !(primary && zone == landed.zone)) {
        AddGhost(landed.ghost);
    }
}

void Check::OnStuck()
{
    if (HandsOffDue()) {
        ++m_outcomes[m_current].stuck;
    }
}

void Check::AddGhost(const Ghost& ghost)
{
    StepOutcome& outcome = m_outcomes[m_current];
    if (outcome.ghosts.size() < kGhostsKept) {
        outcome.ghosts.push_back(ghost);
    } else {
        ++outcome.ghostsDropped;
    }
}

void Check::EndHandsOff()
{
    StepOutcome& outcome = m_outcomes[m_current];
    const bool ghosts = !outcome.ghosts.empty() || outcome.ghostsDropped > 0;
    outcome.reason = ghosts ? Reason::Ghost : outcome.stuck > 0 ? Reason::StuckContact : Reason::None;
    m_inZone.clear();
    m_held.clear();
    // Whatever is still down landed before the next step: its stroke is none of that step's.
    m_spent = m_down;
    Advance(outcome.reason == Reason::None ? StepVerdict::Pass : StepVerdict::Fail);
}

}  // namespace check
