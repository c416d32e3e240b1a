/*
 * Turns a tracker's counts into overlay rows: breaks and gaps, judged where a limit is set, then
 * blips and coverage, which are never judged. HealthRows builds them, or returns none when there
 * is nothing to tell, and WithHealthRows fits them into rows the caller already has.
 */
#include "window/HealthRows.h"

#include <cstdio>
#include <string>

#include "health/Judge.h"

namespace window {

namespace {

using platform::OverlayMark;
using platform::OverlayRow;

// "breaks: 3, at most 1" marked failed; without a limit, the count alone.
OverlayRow Judged(measure::HealthLimit limit, std::uint64_t count, const measure::Limits& limits)
{
    OverlayRow row{std::string(measure::HealthLimitName(limit)) + ": " + std::to_string(count)};
    if (const std::optional<double> most = limits.health[static_cast<std::size_t>(limit)]) {
        char text[48];
        std::snprintf(text, sizeof text, ", at most %.0f", *most);
        row.text += text;
        // A count equal to the limit passes: with a limit of 1, a count of 1 is kPass and 2 is
        // kFail.
        row.mark = static_cast<double>(count) > *most ? OverlayMark::kFail : OverlayMark::kPass;
    }
    return row;
}

}  // namespace

std::vector<OverlayRow> HealthRows(const health::Tracker& tracker, const measure::Limits& limits)
{
    const health::Counts counts = health::CountsOf(tracker);
    const bool judged = limits.health[0] || limits.health[1];
    // Either limit keeps the rows even when every count is zero, so that a pass is shown too;
    // coverage alone brings none.
    if (!judged && counts.breaks == 0 && counts.gaps == 0 && tracker.Blips().Count() == 0) {
        return {};
    }
    const health::Coverage& coverage = tracker.GetCoverage();
    char text[96];
    std::snprintf(text, sizeof text, "coverage: %d of %d cells of %.1f mm touched", coverage.TouchedCount(),
                  coverage.Columns() * coverage.Rows(), coverage.CellMm());
    return {Judged(measure::HealthLimit::Breaks, counts.breaks, limits),
            Judged(measure::HealthLimit::Gaps, counts.gaps, limits),
            OverlayRow{"blips: " + std::to_string(tracker.Blips().Count())}, OverlayRow{text}};
}

std::vector<OverlayRow> WithHealthRows(std::vector<OverlayRow> rows, const health::Tracker& tracker,
                                       const measure::Limits& limits)
{
    const std::vector<OverlayRow> health = HealthRows(tracker, limits);
    // The caller's last row stays last: A, B becomes A, the health rows, B. Empty `rows` needs its
    // own case, as there is no position before end() then.
    rows.insert(rows.empty() ? rows.end() : rows.end() - 1, health.begin(), health.end());
    return rows;
}

}  // namespace window
