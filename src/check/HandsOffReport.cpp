/*
 * Rebuilds a hands-off step's outcome from its JSON: first the counts, then the ghosts, and last
 * the reason, which is worked out from both. The caller must have set the verdict beforehand, as
 * it decides whether there is a reason at all and is not judged again here.
 */
#include "check/HandsOffReport.h"

#include "check/ReplayFields.h"

namespace check {

using json = nlohmann::json;

std::string ReadGhosts(const json& step, StepOutcome& outcome)
{
    double dropped = 0, stuck = 0;
    if (step.contains("ghosts_dropped") && InRange(step["ghosts_dropped"], 0, 1e9, dropped)) {
        outcome.ghostsDropped = static_cast<int>(dropped);
    }
    if (step.contains("stuck") && InRange(step["stuck"], 0, 1e9, stuck)) {
        outcome.stuck = static_cast<int>(stuck);
    }
    const json& ghosts = step.contains("ghosts") && step["ghosts"].is_array() ? step["ghosts"] : json::array();
    for (const json& ghost : ghosts) {
        Ghost g;
        double at = 0, contact = 0;
        if (!ghost.is_object() || !ghost.contains("x_px") || !ghost.contains("y_px") ||
            !InRange(ghost["x_px"], -kMaxPixels, kMaxPixels, g.x) ||
            !InRange(ghost["y_px"], -kMaxPixels, kMaxPixels, g.y)) {
            return "a ghost without its place";
        }
        if (ghost.contains("time_s") && InRange(ghost["time_s"], 0, kMaxMs / 1000, at)) {
            g.tMs = at * 1000;
        }
        // Within 9e15, below 2^53, a double holds each whole number exactly, so the id survives
        // the cast.
        if (ghost.contains("contact") && InRange(ghost["contact"], -9e15, 9e15, contact)) {
            g.contact = static_cast<std::int64_t>(contact);
        }
        // Ghosts past the cap add to the count read above, as they do in a live check.
        if (outcome.ghosts.size() < kGhostsKept) {
            outcome.ghosts.push_back(g);
        } else {
            ++outcome.ghostsDropped;
        }
    }
    // A failed step with neither ghosts nor stuck contacts still gets Ghost, so no failure is left
    // without a reason.
    const bool ghosted = !outcome.ghosts.empty() || outcome.ghostsDropped > 0;
    outcome.reason = ghosted || outcome.stuck == 0 ? Reason::Ghost : Reason::StuckContact;
    if (outcome.verdict != StepVerdict::Fail) {
        outcome.reason = Reason::None;
    }
    return {};
}

}  // namespace check
