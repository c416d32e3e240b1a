/*
 * Compares a session's break and gap totals with the optional limits and words the failures for
 * the summary. An enumerator's value doubles as its index into limits.health, both when Exceeded
 * walks the limits and when SummaryLine looks one up again.
 */
#include "health/Judge.h"

#include <cstdio>

namespace health {

Counts CountsOf(const Tracker& tracker)
{
    return Counts{tracker.Breaks().Count(), tracker.Gaps().Count()};
}

std::uint64_t CountOf(const Counts& counts, measure::HealthLimit limit)
{
    // Whatever is not Breaks reads the gaps, so a further limit would need its own case.
    return limit == measure::HealthLimit::Breaks ? counts.breaks : counts.gaps;
}

std::vector<measure::HealthLimit> Exceeded(const Counts& counts, const measure::Limits& limits)
{
    std::vector<measure::HealthLimit> out;
    for (int i = 0; i < measure::kHealthLimitCount; ++i) {
        const auto limit = static_cast<measure::HealthLimit>(i);
        const std::optional<double> most = limits.health[static_cast<std::size_t>(i)];
        // Reaching the limit passes: with at most 1, 1 break passes and 2 fail.
        if (most && static_cast<double>(CountOf(counts, limit)) > *most) {
            out.push_back(limit);
        }
    }
    return out;
}

std::string SummaryLine(const Counts& counts, const measure::Limits& limits)
{
    const std::vector<measure::HealthLimit> exceeded = Exceeded(counts, limits);
    if (exceeded.empty()) {
        return {};
    }
    std::string line = "  health: failed";
    for (const measure::HealthLimit limit : exceeded) {
        // Exceeded returns only limits that hold a value, so this one does.
        const double most = *limits.health[static_cast<std::size_t>(limit)];
        line += ' ';
        line += measure::HealthLimitName(limit);
        char mostText[32];
        std::snprintf(mostText, sizeof mostText, "%.0f", most);
        line += " (" + std::to_string(CountOf(counts, limit)) + ", at most " + mostText + ")";
    }
    return line + "\n";
}

}  // namespace health
