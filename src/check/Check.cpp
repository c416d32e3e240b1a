#include "check/Check.h"

#include <algorithm>
#include <cmath>

namespace check {

namespace {

// How far along its line a trace ran, as a share of the line's length.
double Coverage(const measure::StrokeRecord& stroke, const pattern::ReferenceLine& line, const measure::Screen& screen)
{
    const bool vertical = line.axis == pattern::Axis::Vertical;
    float low = 0, high = 0;
    for (std::size_t i = 0; i < stroke.samples.size(); ++i) {
        const float along = vertical ? stroke.samples[i].y : stroke.samples[i].x;
        low = i == 0 ? along : std::min(low, along);
        high = i == 0 ? along : std::max(high, along);
    }
    const int length = vertical ? screen.height - 1 : screen.width - 1;
    return length > 0 ? (high - low) / length : 0.0;
}

}  // namespace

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
      m_steps(CheckSteps(screen.width, screen.height, screen.tolerancePerMille)),
      m_outcomes(m_steps.size()),
      m_best(m_steps.size()),
      m_lastMs(startMs)
{
    if (config.contacts <= 0) {
        m_outcomes.back().verdict = StepVerdict::Skipped;
    }
    m_outcomes.front().startedMs = 0.0;
}

bool Check::NearTarget(const Step& step, const measure::Sample& at) const
{
    const double dx = (at.x - step.target.x) * m_screen.size.MmPerPixelX();
    const double dy = (at.y - step.target.y) * m_screen.size.MmPerPixelY();
    return std::hypot(dx, dy) <= kTargetReachMm;
}

Check::Try Check::JudgeLine(const Step& step, const measure::StrokeRecord& stroke) const
{
    const measure::StrokeFigures& f = stroke.figures;
    if (f.kind != measure::StrokeKind::Trace) {
        return {Reason::NotATrace};
    }
    if (f.lineIndex < 0) {
        return {Reason::NoLine};
    }
    if (f.lineIndex != step.lineIndex) {
        return {Reason::OtherLine};
    }
    if (Coverage(stroke, *f.line, m_screen) < kLineCoverage) {
        return {Reason::TooShort};
    }
    return {Reason::None, f.verdict == measure::Verdict::Pass};
}

Check::Try Check::JudgeTap(const Step& step, const measure::StrokeRecord& stroke) const
{
    const measure::StrokeFigures& f = stroke.figures;
    if (f.kind != measure::StrokeKind::Tap) {
        return {Reason::NotATap};
    }
    if (!f.crossing || f.crossing->x != step.target.x || f.crossing->y != step.target.y ||
        !NearTarget(step, stroke.samples.front())) {
        return {Reason::OffTarget};
    }
    return {Reason::None, f.verdict == measure::Verdict::Pass};
}

Check::Try Check::JudgeHold(const Step& step, const measure::StrokeRecord& stroke) const
{
    const measure::StrokeFigures& f = stroke.figures;
    if (f.kind == measure::StrokeKind::Trace) {
        return {Reason::NotAHold};
    }
    if (!NearTarget(step, stroke.samples.front())) {
        return {Reason::OffTarget};
    }
    if (f.kind != measure::StrokeKind::Hold || stroke.samples.back().tMs - stroke.samples.front().tMs < kHoldCheckMs) {
        return {Reason::HoldTooShort};
    }
    return {Reason::None, f.verdict == measure::Verdict::Pass};
}

void Check::OnStroke(std::size_t index, const measure::StrokeRecord& stroke)
{
    m_escapeArmed = false;
    if (!Running() || stroke.samples.empty()) {
        return;
    }
    m_lastMs = std::max(m_lastMs, stroke.samples.back().tMs);
    const Step& step = m_steps[m_current];
    switch (step.kind) {
    case StepKind::Line: Count(index, stroke, JudgeLine(step, stroke)); break;
    case StepKind::Tap: Count(index, stroke, JudgeTap(step, stroke)); break;
    case StepKind::Hold: Count(index, stroke, JudgeHold(step, stroke)); break;
    case StepKind::Contacts: break;  // counted from the contacts down, not from strokes
    }
}

// One try of the step due: a measured one may become its best; a pass, or the
// last try, ends the step.
void Check::Count(std::size_t index, const measure::StrokeRecord& stroke, Try judged)
{
    StepOutcome& outcome = m_outcomes[m_current];
    Best& best = m_best[m_current];
    ++outcome.tries;
    outcome.reason = judged.reason;
    if (judged.reason == Reason::None) {
        if (index != kLeftOut) {
            outcome.strokes.push_back(index);
        }
        const std::optional<double> figure = DecidingFigure(stroke.figures);
        if (!outcome.best || Beats(judged.pass, figure, best.pass, best.figure)) {
            outcome.best = index;
            best = Best{judged.pass, figure};
        }
        if (!judged.pass) {
            outcome.reason = Reason::FailedLimits;
        }
    }
    if (best.pass && outcome.best) {
        outcome.reason = Reason::None;
        Advance(StepVerdict::Pass);
    } else if (outcome.tries >= kMaxTries) {
        if (outcome.best) {
            outcome.reason = Reason::FailedLimits;
        }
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
    m_outcomes[m_current] = StepOutcome{};
    m_best[m_current] = Best{};
    if (m_current > 0) {
        --m_current;
        m_outcomes[m_current] = StepOutcome{};
        m_best[m_current] = Best{};
    }
    m_outcomes[m_current].startedMs = SinceStartMs();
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
    if (!Running() || m_steps[m_current].kind != StepKind::Contacts || m_contactsDown > 0) {
        return std::nullopt;
    }
    return m_idleSinceMs + kContactsIdleMs;
}

std::optional<double> Check::DueMs() const
{
    std::optional<double> due = ContactsDueMs();
    if (Running() && m_config.timeoutMs > 0) {
        due = std::min(due.value_or(m_startMs + m_config.timeoutMs), m_startMs + m_config.timeoutMs);
    }
    return due;
}

// The timeout ends the check; the contacts step's wait for a contact, once
// over, fails that step.
void Check::Tick(double nowMs)
{
    m_lastMs = std::max(m_lastMs, nowMs);
    if (!Running()) {
        return;
    }
    if (m_config.timeoutMs > 0 && nowMs >= m_startMs + m_config.timeoutMs) {
        m_nowMs = nowMs;
        End(State::TimedOut);
    } else if (const std::optional<double> due = ContactsDueMs(); due && nowMs >= *due) {
        m_nowMs = nowMs;
        m_outcomes[m_current].reason = Reason::NoContact;
        Advance(StepVerdict::Fail);
    }
}

}  // namespace check
