// The wipe step: the operator wipes every cell of a coverage grid over the
// screen, and the step's own strokes are held to the panel's health rules.
// A break or a gap fails the step at once, as the fault it is, naming the
// cells not yet touched; so does kWipeIdleMs with no newly touched cell (a
// finger down holds that off), so that the step always ends.
#include "check/Wipe.h"

#include <algorithm>
#include <cmath>

#include "check/Figures.h"

namespace check {

namespace {

void Keep(std::vector<health::Spot>& list, int& count, const health::Spot& spot)
{
    if (list.size() < kWipeKept) {
        list.push_back(spot);
    }
    ++count;
}

}  // namespace

bool Check::WipeDue() const
{
    return Running() && m_current < m_steps.size() && m_steps[m_current].kind == StepKind::Wipe;
}

// The step begins afresh whenever it becomes due: no cell touched, no stroke to continue.
void Check::StartWipe()
{
    if (!WipeDue()) {
        return;
    }
    m_wipe = health::Coverage(m_screen);
    m_wipeLift.reset();
    m_wipeSinceMs = m_lastMs;
}

std::optional<double> Check::WipeDueMs() const
{
    if (!WipeDue() || m_contactsDown > 0) {
        return std::nullopt;
    }
    return m_wipeSinceMs + kWipeIdleMs;
}

void Check::JudgeWipe(const measure::StrokeRecord& stroke)
{
    StepOutcome& outcome = m_outcomes[m_current];
    const measure::PhysicalSize& size = m_screen.size;
    if (m_wipeLift && health::IsBreak(*m_wipeLift, stroke.samples.front(), size)) {
        Keep(outcome.breaks, outcome.breaksCount, m_wipeLift->at);
    }
    health::FindGaps(stroke.samples, size, m_scratch,
                     [&outcome](const health::Spot& at) { Keep(outcome.gaps, outcome.gapsCount, at); });
    m_wipeLift = health::LiftOf(stroke.samples, size);
    const int before = m_wipe.TouchedCount();
    m_wipe.Record(stroke.samples);
    if (m_wipe.TouchedCount() > before) {
        m_wipeSinceMs = stroke.samples.back().tMs;
    }
    ++outcome.tries;
    if (outcome.breaksCount > 0) {
        EndWipe(Reason::WipeBreak);
    } else if (outcome.gapsCount > 0) {
        EndWipe(Reason::WipeGap);
    } else if (m_wipe.UntouchedCount() == 0) {
        EndWipe(Reason::None);
    }
}

// The verdict, and the cells left untouched in reading order.
void Check::EndWipe(Reason reason)
{
    StepOutcome& outcome = m_outcomes[m_current];
    outcome.reason = reason;
    outcome.untouched.clear();
    outcome.untouchedCount = m_wipe.UntouchedCount();
    outcome.untouchedMost = MostUntouched(m_wipe);
    for (int row = 0; row < m_wipe.Rows(); ++row) {
        for (int column = 0; column < m_wipe.Columns() && outcome.untouched.size() < kWipeKept; ++column) {
            if (!m_wipe.Touched(column, row)) {
                outcome.untouched.push_back(Cell{column, row});
            }
        }
    }
    Advance(reason == Reason::None ? StepVerdict::Pass : StepVerdict::Fail);
}

namespace {

// "1 break at 512, 300 px", "3 gaps, the first at 10, 20 px".
std::string Listed(const std::vector<health::Spot>& spots, int count, const char* one, const char* many)
{
    std::string text = std::to_string(count) + " " + (count == 1 ? one : many);
    if (!spots.empty()) {
        text += (count == 1 ? " at " : ", the first at ") + std::to_string(std::lround(spots.front().xPx)) + ", " +
                std::to_string(std::lround(spots.front().yPx)) + " px";
    }
    return text;
}

// The thirds a side of the densest ninths span, as a word: one third, or the
// two at one end, name that end; all three, or the middle, name none.
const char* SideOf(int from, int to, const char* low, const char* high)
{
    if (from == 0 && to < 2) {
        return low;
    }
    return from > 0 && to == 2 ? high : "";
}

}  // namespace

// The ninths where the untouched cells lie densest, as a place: "bottom
// right" for one corner, "bottom" for the whole bottom, "centre"; nothing
// when no cell, or every cell, is untouched.
std::string MostUntouched(const health::Coverage& coverage)
{
    int untouched[3][3] = {}, cells[3][3] = {}, total = 0;
    for (int row = 0; row < coverage.Rows(); ++row) {
        for (int column = 0; column < coverage.Columns(); ++column) {
            const int r = row * 3 / coverage.Rows(), c = column * 3 / coverage.Columns();
            ++cells[r][c];
            if (!coverage.Touched(column, row)) {
                ++untouched[r][c], ++total;
            }
        }
    }
    if (total == 0 || total == coverage.Columns() * coverage.Rows()) {
        return {};
    }
    double most = 0;
    for (int i = 0; i < 9; ++i) {
        most = std::max(most, untouched[i / 3][i % 3] / static_cast<double>(std::max(cells[i / 3][i % 3], 1)));
    }
    int rows[2] = {3, -1}, columns[2] = {3, -1};  // the span of the densest ninths
    for (int i = 0; i < 9; ++i) {
        if (untouched[i / 3][i % 3] / static_cast<double>(std::max(cells[i / 3][i % 3], 1)) >= most - 1e-9) {
            rows[0] = std::min(rows[0], i / 3), rows[1] = std::max(rows[1], i / 3);
            columns[0] = std::min(columns[0], i % 3), columns[1] = std::max(columns[1], i % 3);
        }
    }
    const std::string row = SideOf(rows[0], rows[1], "top", "bottom");
    const std::string column = SideOf(columns[0], columns[1], "left", "right");
    if (row.empty() && column.empty()) {
        return "centre";
    }
    return row.empty() ? column : column.empty() ? row : row + " " + column;
}

std::string WipeText(const StepOutcome& outcome)
{
    std::string text;
    const auto add = [&text](const std::string& piece) { text += (text.empty() ? "" : "; ") + piece; };
    if (outcome.breaksCount > 0) {
        add(Listed(outcome.breaks, outcome.breaksCount, "break", "breaks"));
    }
    if (outcome.gapsCount > 0) {
        add(Listed(outcome.gaps, outcome.gapsCount, "gap", "gaps"));
    }
    if (outcome.untouchedCount > 0) {
        add(std::to_string(outcome.untouchedCount) + (outcome.untouchedCount == 1 ? " cell" : " cells") + " untouched" +
            (outcome.untouchedMost.empty() ? "" : ", the most at the " + outcome.untouchedMost));
    }
    const std::string reason = ReasonText(outcome.reason);
    return text.empty() ? reason : reason.empty() ? text : reason + ": " + text;
}

}  // namespace check
