#include "check/Check.h"

#include <algorithm>
#include <cmath>

namespace check {

namespace {

// Why a step failed when its strays ran out.
Reason StraysReason(StepKind kind)
{
    switch (kind) {
    case StepKind::Line: return Reason::NoTraceAlong;
    case StepKind::Tap: return Reason::NoTapOnTarget;
    case StepKind::HandsOff:
    case StepKind::Separation:
    case StepKind::Wipe:
    case StepKind::Hold:
    case StepKind::Contacts: break;
    }
    return Reason::NoHoldOnTarget;
}

}  // namespace

bool StraysFailed(Reason reason)
{
    return reason == Reason::NoTraceAlong || reason == Reason::NoTapOnTarget || reason == Reason::NoHoldOnTarget;
}

std::optional<double> DecidingFigure(const measure::StrokeFigures& figures)
{
    return figures.kind == measure::StrokeKind::Hold ? figures.jitterMm : figures.maxOffsetMm;
}

Check::Check(const measure::Screen& screen, const measure::Limits& limits, CheckConfig config, double startMs)
    : m_screen(screen),
      m_limits(limits),
      m_config(config),
      m_startMs(startMs),
      m_nowMs(startMs),
      m_steps(CheckSteps(screen.width, screen.height, screen.tolerancePerMille, config.handsOffMs > 0, config.wipe,
                         config.separation)),
      m_outcomes(m_steps.size()),
      m_best(m_steps.size()),
      m_lastMs(startMs)
{
    for (std::size_t i = 0; i < m_steps.size() && config.contacts <= 0; ++i) {
        if (m_steps[i].kind == StepKind::Contacts) {
            m_outcomes[i].verdict = StepVerdict::Skipped;
        }
    }
    m_outcomes.front().startedMs = 0.0;
}

void Check::OnStroke(std::size_t index, const measure::StrokeRecord& stroke)
{
    m_escapeArmed = false;
    // A ghost's stroke is the hands-off step's, even when it lifts after the step.
    if (const auto spent = std::find(m_spent.begin(), m_spent.end(), stroke.contact); spent != m_spent.end()) {
        m_spent.erase(spent);
        return;
    }
    if (!Running() || stroke.samples.empty()) {
        return;
    }
    m_failedTry.reset();
    m_failedStep.reset();
    m_lastMs = std::max(m_lastMs, stroke.samples.back().tMs);
    const Step& step = m_steps[m_current];
    switch (step.kind) {
    case StepKind::Line: Count(index, stroke, JudgeLine(step, stroke)); break;
    case StepKind::Tap: Count(index, stroke, JudgeTap(step, stroke)); break;
    case StepKind::Hold: Count(index, stroke, JudgeHold(step, stroke)); break;
    case StepKind::Wipe: JudgeWipe(stroke); break;
    case StepKind::HandsOff:         // judged from the landings, not from strokes
    case StepKind::Separation:       // judged from the contacts' places, not from strokes
    case StepKind::Contacts: break;  // counted from the contacts down, not from strokes
    }
}

// One try of the step due, when measured: it may become the step's best; a
// pass, or the last try, ends the step. A stray costs no try.
void Check::Count(std::size_t index, const measure::StrokeRecord& stroke, Try judged)
{
    if (judged.reason != Reason::None) {
        Stray(m_steps[m_current], judged);
        return;
    }
    StepOutcome& outcome = m_outcomes[m_current];
    Best& best = m_best[m_current];
    ++outcome.tries;
    outcome.strays = 0;
    outcome.sharePercent.reset();
    if (index != kLeftOut) {
        outcome.strokes.push_back(index);
    }
    const std::optional<double> figure = DecidingFigure(stroke.figures);
    if (!outcome.best || Beats(judged.pass, figure, best.pass, best.figure)) {
        outcome.best = index;
        best = Best{judged.pass, figure};
    }
    if (judged.pass) {
        outcome.reason = Reason::None;
        Advance(StepVerdict::Pass);
        return;
    }
    outcome.reason = Reason::FailedLimits;
    m_failedTry = index != kLeftOut ? std::optional<std::size_t>(index) : std::nullopt;
    if (outcome.tries >= kMaxTries) {
        Advance(StepVerdict::Fail);
    }
}

// A stroke not aimed at the step: it says why, and kMaxStrays in a row fail
// the step, so that a step always ends.
void Check::Stray(const Step& step, Try judged)
{
    StepOutcome& outcome = m_outcomes[m_current];
    outcome.reason = judged.reason;
    outcome.sharePercent = judged.sharePercent;
    if (++outcome.strays >= kMaxStrays) {
        outcome.reason = StraysReason(step.kind);
        Advance(StepVerdict::Fail);
    }
}

bool Check::Beats(bool pass, std::optional<double> figure, bool bestPass, std::optional<double> bestFigure)
{
    if (pass != bestPass) {
        return pass;
    }
    return figure && (!bestFigure || *figure < *bestFigure);
}

void Check::Restore(std::vector<StepOutcome> outcomes, State unfinished, std::optional<double> endedMs)
{
    m_endedMs = endedMs;
    outcomes.resize(m_steps.size());
    m_outcomes = std::move(outcomes);
    m_current = m_steps.size();
    bool failed = false;
    for (std::size_t i = 0; i < m_outcomes.size(); ++i) {
        if (m_outcomes[i].verdict == StepVerdict::Pending && m_current == m_steps.size()) {
            m_current = i;
        }
        failed = failed || m_outcomes[i].verdict == StepVerdict::Fail;
    }
    m_state = m_current < m_steps.size() ? unfinished : failed ? State::Failed : State::Passed;
}

// A round is one landing of fingers until every one is up again; the step
// passes once enough are down together, and fails after kContactsRounds rounds
// without.
void Check::OnContactsDown(int down, double nowMs)
{
    m_lastMs = nowMs;
    m_contactsDown = std::max(down, 0);
    if (SeparationDue()) {
        m_idleSinceMs = nowMs;  // the separation step waits for a contact as the contacts step does
    }
    if (!Running() || m_steps[m_current].kind != StepKind::Contacts) {
        return;
    }
    m_idleSinceMs = nowMs;
    StepOutcome& outcome = m_outcomes[m_current];
    const int before = outcome.contactsMost;
    outcome.contactsMost = std::max(outcome.contactsMost, m_contactsDown);
    if (m_contactsDown >= m_config.contacts) {
        ++outcome.tries;
        outcome.reason = Reason::None;
        Advance(StepVerdict::Pass);
    } else if (m_contactsDown == 0 && before > 0) {
        ++outcome.tries;
        outcome.reason = Reason::TooFewContacts;
        if (outcome.tries >= kContactsRounds) {
            Advance(StepVerdict::Fail);
        }
    }
}

void Check::Advance(StepVerdict verdict)
{
    if (verdict == StepVerdict::Fail) {
        m_failedStep = m_current;
    }
    m_outcomes[m_current].verdict = verdict;
    m_outcomes[m_current].endedMs = SinceStartMs();
    ++m_current;
    while (m_current < m_steps.size() && m_outcomes[m_current].verdict == StepVerdict::Skipped) {
        ++m_current;
    }
    if (m_current < m_steps.size()) {
        // The contacts step waits for a contact from the moment it is due.
        m_idleSinceMs = m_lastMs;
        m_outcomes[m_current].startedMs = SinceStartMs();
        StartWipe();
        return;
    }
    const bool failed = std::any_of(m_outcomes.begin(), m_outcomes.end(),
                                    [](const StepOutcome& o) { return o.verdict == StepVerdict::Fail; });
    End(failed ? State::Failed : State::Passed);
}

void Check::End(State state)
{
    m_state = state;
    m_endedMs = SinceStartMs();
}

void Check::Back()
{
    m_escapeArmed = false;
    if (!Running()) {
        return;
    }
    m_failedTry.reset();
    m_failedStep.reset();
    m_outcomes[m_current] = StepOutcome{};
    m_best[m_current] = Best{};
    if (m_current > 0) {
        --m_current;
        m_outcomes[m_current] = StepOutcome{};
        m_best[m_current] = Best{};
    }
    m_outcomes[m_current].startedMs = SinceStartMs();
    StartWipe();
    if (HandsOffDue()) {
        HoldContactsDown();
    }
}

void Check::Escape()
{
    if (!Running()) {
        return;
    }
    if (m_escapeArmed) {
        Abort();
        return;
    }
    m_escapeArmed = true;
}

void Check::Abort()
{
    m_escapeArmed = false;
    if (Running()) {
        End(State::Aborted);
    }
}

std::optional<double> Check::ContactsDueMs() const
{
    if (!Running() || m_contactsDown > 0 ||
        (m_steps[m_current].kind != StepKind::Contacts && m_steps[m_current].kind != StepKind::Separation)) {
        return std::nullopt;
    }
    return m_idleSinceMs + kContactsIdleMs;
}

std::optional<double> Check::DueMs() const
{
    std::optional<double> due = HandsOffDueMs();
    due = due ? due : ContactsDueMs();
    due = due ? due : WipeDueMs();
    if (Running() && m_config.timeoutMs > 0) {
        due = std::min(due.value_or(m_startMs + m_config.timeoutMs), m_startMs + m_config.timeoutMs);
    }
    return due;
}

// The timeout ends the check; the contacts step's wait for a contact, once
// over, fails that step, and so does the wipe step's wait for a new cell; the
// hands-off step's time, once over, ends it.
void Check::Tick(double nowMs)
{
    m_lastMs = std::max(m_lastMs, nowMs);
    if (!Running()) {
        return;
    }
    if (HandsOffDue()) {
        m_nowMs = std::max(m_nowMs, nowMs);  // the countdown shows the time now
    }
    if (m_config.timeoutMs > 0 && nowMs >= m_startMs + m_config.timeoutMs) {
        m_nowMs = nowMs;
        End(State::TimedOut);
    } else if (const std::optional<double> end = HandsOffEndMs(); end && nowMs >= *end) {
        m_nowMs = nowMs;
        EndHandsOff();
    } else if (const std::optional<double> due = ContactsDueMs(); due && nowMs >= *due) {
        m_nowMs = nowMs;
        m_outcomes[m_current].reason = Reason::NoContact;
        Advance(StepVerdict::Fail);
    } else if (const std::optional<double> idle = WipeDueMs(); idle && nowMs >= *idle) {
        m_nowMs = nowMs;
        EndWipe(Reason::WipeUntouched);
    }
}

}  // namespace check
