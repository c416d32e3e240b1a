/*
 * Turns the wipe part of a step's outcome into JSON and back. Writing copies the lists, their
 * counts and the worst ninth into the step object. Reading checks the entries of each list and
 * keeps at most kWipeKept of them, then settles the counts from the filled lists and, for a failed
 * step, the reason from the counts. The verdict must therefore be in the outcome beforehand, and
 * its lists should start empty, since the readers append. A problem comes back as text, an empty
 * string meaning success.
 */
#include "check/WipeReport.h"

#include <cmath>

namespace check {

namespace {

// Both bounds fit in an int, so the casts after a successful Number() cannot overflow.
constexpr double kMaxPlace = 1e6;  // pixels, and cells
constexpr double kMaxCount = 1e9;

nlohmann::ordered_json SpotsJson(const std::vector<health::Spot>& spots)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const health::Spot& spot : spots) {
        // Millimetres keep two decimals: 12.3456 becomes 1234.56, rounds to 1235 and is written as
        // 12.35.
        out.push_back({{"x_px", std::lround(spot.xPx)},
                       {"y_px", std::lround(spot.yPx)},
                       {"x_mm", std::round(spot.xMm * 100) / 100},
                       {"y_mm", std::round(spot.yMm * 100) / 100}});
    }
    return out;
}

// `out` is overwritten even when the range check fails, so use it only after a true result.
bool Number(const nlohmann::json& value, double high, double& out)
{
    if (!value.is_number()) {
        return false;
    }
    out = value.get<double>();
    return std::isfinite(out) && out >= -high && out <= high;
}

// A count as written, or the entries listed when it is missing.
int CountOf(const nlohmann::json& step, const char* key, std::size_t listed)
{
    double count = 0;
    // A count smaller than the list is overruled: 3 with 5 listed gives 5, while 40 with 5 listed
    // stays 40.
    if (step.contains(key) && Number(step[key], kMaxCount, count) && count >= static_cast<double>(listed)) {
        return static_cast<int>(count);
    }
    return static_cast<int>(listed);
}

// A missing list is accepted and adds nothing. Only the pixel place is read back, not the
// millimetres.
std::string ReadSpots(const nlohmann::json& step, const char* key, std::vector<health::Spot>& spots)
{
    if (!step.contains(key)) {
        return {};
    }
    if (!step[key].is_array()) {
        return std::string(key) + " is not a list";
    }
    for (const nlohmann::json& at : step[key]) {
        health::Spot spot;
        if (!at.is_object() || !at.contains("x_px") || !at.contains("y_px") ||
            !Number(at["x_px"], kMaxPlace, spot.xPx) || !Number(at["y_px"], kMaxPlace, spot.yPx)) {
            return std::string("an entry of ") + key + " without its place";
        }
        // Entries past the cap are still checked above, so a malformed one late in a long list is
        // reported too.
        if (spots.size() < kWipeKept) {
            spots.push_back(spot);
        }
    }
    return {};
}

std::string ReadCells(const nlohmann::json& step, std::vector<Cell>& cells)
{
    if (!step.contains("untouched")) {
        return {};
    }
    if (!step["untouched"].is_array()) {
        return "untouched is not a list";
    }
    for (const nlohmann::json& cell : step["untouched"]) {
        double column = 0, row = 0;
        // The size is tested before cell[0] and cell[1] are touched.
        if (!cell.is_array() || cell.size() != 2 || !Number(cell[0], kMaxPlace, column) ||
            !Number(cell[1], kMaxPlace, row)) {
            return "an untouched cell that is not [column, row]";
        }
        if (cells.size() < kWipeKept) {
            cells.push_back(Cell{static_cast<int>(column), static_cast<int>(row)});
        }
    }
    return {};
}

}  // namespace

void AddWipeJson(const StepOutcome& outcome, nlohmann::ordered_json& out)
{
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const Cell& cell : outcome.untouched) {
        cells.push_back({cell.column, cell.row});
    }
    out["untouched"] = cells;
    out["untouched_count"] = outcome.untouchedCount;
    if (!outcome.untouchedMost.empty()) {
        out["untouched_most"] = outcome.untouchedMost;
    }
    out["breaks"] = SpotsJson(outcome.breaks);
    out["breaks_count"] = outcome.breaksCount;
    out["gaps"] = SpotsJson(outcome.gaps);
    out["gaps_count"] = outcome.gapsCount;
}

std::string ReadWipe(const nlohmann::json& step, StepOutcome& outcome)
{
    // All three readers run before the first problem is looked at, so `outcome` may be partly
    // filled on failure.
    for (const std::string& problem : {ReadCells(step, outcome.untouched), ReadSpots(step, "breaks", outcome.breaks),
                                       ReadSpots(step, "gaps", outcome.gaps)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    // The lists must be filled by now, as their sizes are the lower limits of the counts.
    outcome.untouchedCount = CountOf(step, "untouched_count", outcome.untouched.size());
    outcome.breaksCount = CountOf(step, "breaks_count", outcome.breaks.size());
    outcome.gapsCount = CountOf(step, "gaps_count", outcome.gaps.size());
    if (step.contains("untouched_most") && step["untouched_most"].is_string()) {
        outcome.untouchedMost = step["untouched_most"].get<std::string>();
    }
    if (outcome.verdict == StepVerdict::Fail) {
        // The counts decide, not the lists: a breaks_count of 1 with no break listed still gives
        // WipeBreak.
        outcome.reason = outcome.breaksCount > 0 ? Reason::WipeBreak
                         : outcome.gapsCount > 0 ? Reason::WipeGap
                                                 : Reason::WipeUntouched;
    }
    return {};
}

}  // namespace check
