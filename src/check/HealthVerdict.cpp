/*
 * Counts a report's breaks and gaps and lets them turn a pass or an incomplete run into a failure.
 * JudgeHealth needs a result that is already judged, because it appends to the summary and adjusts
 * the status. On a problem it leaves both as they were and the caller sets the status.
 */
#include "check/HealthVerdict.h"

#include "check/Verdict.h"

namespace check {

namespace {

using json = nlohmann::json;

// A list's entries and those it left out, or nothing when the report's health does not hold them.
std::optional<std::uint64_t> ReadCount(const json& health, const char* list)
{
    const std::string leftOut = std::string(list) + "_left_out";
    // A negative or fractional count is not an unsigned number and is refused. Three entries with
    // 2 left out give 5.
    if (!health.contains(list) || !health[list].is_array() || !health.contains(leftOut) ||
        !health[leftOut].is_number_unsigned()) {
        return std::nullopt;
    }
    return health[list].size() + health[leftOut].get<std::uint64_t>();
}

}  // namespace

int WithHealth(int status, const health::Counts& counts, const measure::Limits& limits)
{
    if ((status == kExitPass || status == kExitIncomplete) && !health::Exceeded(counts, limits).empty()) {
        return kExitFail;
    }
    return status;
}

void JudgeHealth(const json& doc, const measure::Limits& limits, ReplayResult& result)
{
    if (!doc.contains("health")) {
        return;
    }
    const json& health = doc["health"];
    const std::optional<std::uint64_t> breaks = health.is_object() ? ReadCount(health, "breaks") : std::nullopt;
    const std::optional<std::uint64_t> gaps = health.is_object() ? ReadCount(health, "gaps") : std::nullopt;
    if (!breaks || !gaps) {
        result.problem = "health: breaks and gaps are not lists with their counts left out";
        return;
    }
    // The local `health` does not hide the namespace here: a name before :: is looked up among
    // namespaces and types only.
    const health::Counts counts{*breaks, *gaps};
    result.summary += health::SummaryLine(counts, limits);
    result.status = WithHealth(result.status, counts, limits);
}

}  // namespace check
