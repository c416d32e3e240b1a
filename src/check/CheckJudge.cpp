// How the check judges a stroke against the step due: a try, measured for
// the step, or a stray, which costs none, and why.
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

// Whether the stroke runs at least twice as far along the axis's lines as across them.
bool RunsAlong(const measure::StrokeRecord& stroke, pattern::Axis axis, const measure::Screen& screen)
{
    const auto [left, right] = std::minmax_element(stroke.samples.begin(), stroke.samples.end(),
                                                   [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(stroke.samples.begin(), stroke.samples.end(),
                                                   [](const auto& a, const auto& b) { return a.y < b.y; });
    const double acrossX = (right->x - left->x) * screen.size.MmPerPixelX();
    const double acrossY = (bottom->y - top->y) * screen.size.MmPerPixelY();
    return axis == pattern::Axis::Vertical ? acrossY >= 2 * acrossX : acrossX >= 2 * acrossY;
}

// A share in whole percent, rounded down, so that 79.9 % never reads as the 80 % asked for.
int SharePercent(double share)
{
    return static_cast<int>(std::floor(share * 100));
}

}  // namespace

bool Check::NearTarget(const Step& step, const measure::Sample& at) const
{
    const double dx = (at.x - step.target.x) * m_screen.size.MmPerPixelX();
    const double dy = (at.y - step.target.y) * m_screen.size.MmPerPixelY();
    return std::hypot(dx, dy) <= kTargetReachMm;
}

// A trace is judged against the highlighted line when it runs along the
// line's direction, nearer to it than to any other line of that direction, at
// any distance: a panel off by more than a free session's reach still fails
// here. Anything else is a stray and costs no try.
Check::Try Check::JudgeLine(const Step& step, const measure::StrokeRecord& stroke) const
{
    const measure::StrokeFigures& f = stroke.figures;
    if (f.kind != measure::StrokeKind::Trace) {
        return {Reason::NotATrace};
    }
    if (f.lineIndex >= 0 && f.lineIndex != step.lineIndex) {
        return {Reason::OtherLine};
    }
    const auto lines = pattern::ReferenceLines(m_screen.width, m_screen.height, m_screen.tolerancePerMille);
    const pattern::ReferenceLine& line = lines[static_cast<std::size_t>(step.lineIndex)];
    const double share = Coverage(stroke, line, m_screen);
    if (share < kLineCoverage && (f.lineIndex >= 0 || RunsAlong(stroke, line.axis, m_screen))) {
        return {Reason::TooShort, false, SharePercent(share)};
    }
    if (f.lineIndex < 0) {
        return {Reason::NoLine};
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

}  // namespace check
