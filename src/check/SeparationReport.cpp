/*
 * Restores the separation step of a recorded check from its JSON. ReadSeparation settles whether
 * the check had the step and which limit applies, and ReadMerges judges the recorded merges
 * against a limit its caller passes in. Both report a problem as text and write what they read
 * into the caller's object.
 */
#include "check/SeparationReport.h"

#include <algorithm>

#include "check/ReplayFields.h"

namespace check {

using json = nlohmann::json;

// `outcome.verdict` must be filled in beforehand. Merges are appended, so those ahead of a
// malformed one stay in `outcome` when this returns an error.
std::string ReadMerges(const json& step, double limitMm, StepOutcome& outcome)
{
    double least = 0;
    if (step.contains("separation_mm") && InRange(step["separation_mm"], 0, 1e9, least)) {
        outcome.separationMm = least;
    }
    // A missing or non-array list counts as no merges.
    const json& merges = step.contains("merges") && step["merges"].is_array() ? step["merges"] : json::array();
    for (const json& merge : merges) {
        Merge m;
        double at = 0;
        if (!merge.is_object() || !merge.contains("x_px") || !merge.contains("y_px") ||
            !merge.contains("distance_mm") || !InRange(merge["x_px"], -kMaxPixels, kMaxPixels, m.x) ||
            !InRange(merge["y_px"], -kMaxPixels, kMaxPixels, m.y) ||
            !InRange(merge["distance_mm"], 0, 1e9, m.distanceMm)) {
            return "a merge without its place or distance";
        }
        // The time is optional: 1.234 s becomes 1234 ms.
        if (merge.contains("time_s") && InRange(merge["time_s"], 0, kMaxMs / 1000, at)) {
            m.tMs = at * 1000;
        }
        outcome.merges.push_back(m);
    }
    // A merge past the limit fails the step, under the limit it was judged by or a stricter one given now.
    const bool past = std::any_of(outcome.merges.begin(), outcome.merges.end(),
                                  [&](const Merge& merge) { return merge.distanceMm > limitMm; });
    if (past) {
        outcome.verdict = StepVerdict::Fail;
    }
    // The reason is worked out afresh: with merges at 8 and 16 mm, a limit of 15 gives
    // MergedApart, while a recorded fail under a limit of 20 stays a fail, as Merged.
    if (outcome.verdict != StepVerdict::Fail) {
        outcome.reason = Reason::None;
    } else {
        outcome.reason = past ? Reason::MergedApart : outcome.merges.empty() ? Reason::NoContact : Reason::Merged;
    }
    return {};
}

std::string ReadSeparation(const json& about, const json& steps, const measure::Limits& limits, CheckConfig& config)
{
    // CheckSteps puts this step last, so only the last name is looked at.
    config.separation = steps.is_array() && !steps.empty() && steps.back().is_object() &&
                        steps.back().contains("name") && steps.back()["name"] == "separation";
    if (about.contains("separation_limit_mm") &&
        !InRange(about["separation_limit_mm"], 1e-9, 1e9, config.separationMm)) {
        return "separation_limit_mm out of range";
    }
    // This comes after the range check, so a bad recorded limit is refused even when a new one is
    // given.
    config.separationMm = limits.separationMm.value_or(config.separationMm);
    return {};
}

}  // namespace check
