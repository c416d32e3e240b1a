/*
 * Turns a report's screen and strokes back into the input of a measuring session. ReadScreen comes
 * first, since the session is built from its screen; FeedStrokes then plays each stroke's samples
 * into that session as a contact going down, moving and lifting. Both return the problem as text,
 * empty for none, and after a problem the screen or session may be partly filled and is not to be
 * used.
 */
#include "check/ReplaySession.h"

#include <cmath>
#include <cstdint>

#include "check/ReplayFields.h"
#include "report/Report.h"

namespace check {

namespace {

using json = nlohmann::json;

constexpr double kMaxResolutionMs = 1000;  // a clock in steps of a second at the coarsest

bool InRange(const measure::Sample& s)
{
    // A NaN fails each of these comparisons, so it is refused along with the infinities.
    return s.tMs >= 0 && s.tMs <= kMaxMs && std::abs(s.x) <= kMaxPixels && std::abs(s.y) <= kMaxPixels;
}

std::string CheckSamples(const std::vector<measure::Sample>& samples, const std::string& which)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!InRange(samples[i])) {
            return which + ", sample " + std::to_string(i) + ": out of range";
        }
        // Equal times are accepted; only a step backwards is an error.
        if (i > 0 && samples[i].tMs < samples[i - 1].tMs) {
            return which + ": samples out of order at sample " + std::to_string(i);
        }
    }
    return {};
}

// Needs at least one sample, which FeedStrokes checks before the call. The stroke's index serves
// as its contact id, so no two strokes share a key.
void FeedStroke(const json& stroke, const std::vector<measure::Sample>& samples, std::size_t index,
                measure::Session& session)
{
    const bool primary =
        !stroke.contains("primary") || !stroke["primary"].is_boolean() || stroke["primary"].get<bool>();
    const std::string device = stroke.contains("device") && stroke["device"].is_string() ? stroke["device"] : "";
    const measure::ContactKey key{0, static_cast<std::int64_t>(index)};
    session.Down(key, primary, device, samples.front());
    // The first and last samples are kept for Down and Up: four samples give Down, two Moves and
    // Up, two give just Down and Up.
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        session.Move(key, samples[i]);
    }
    if (samples.size() > 1) {
        session.Up(key, samples.back());
    } else {
        // A lone sample has already gone to Down and leaves none for the lift, so the stroke is
        // ended at that sample's own time.
        session.CutShort(key, samples.front().tMs);
    }
}

}  // namespace

std::string ReadScreen(const json& doc, measure::Screen& screen)
{
    const json* s = doc.contains("screen") ? &doc["screen"] : nullptr;
    double width = 0, height = 0, tolerance = 0;
    if (!s || !s->is_object() || !s->contains("width") || !s->contains("height") ||
        !InRange((*s)["width"], 1, kMaxScreenPixels, width) || !InRange((*s)["height"], 1, kMaxScreenPixels, height)) {
        return "no screen size in pixels";
    }
    if (!doc.contains("tolerance_percent") || !InRange(doc["tolerance_percent"], 0, 50, tolerance)) {
        return "no tolerance_percent";
    }
    // A report from before the field was written: every source then stamped whole milliseconds.
    screen.timestampResolutionMs = 1.0;
    // InRange accepts its lower bound, so a resolution of zero has to be refused separately.
    if (doc.contains("timestamp_resolution_ms") &&
        (!InRange(doc["timestamp_resolution_ms"], 0, kMaxResolutionMs, screen.timestampResolutionMs) ||
         !(screen.timestampResolutionMs > 0))) {
        return "timestamp_resolution_ms out of range";
    }
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    // Rounded, not cut off: a product that falls just under a whole per mille would otherwise lose
    // one.
    screen.tolerancePerMille = static_cast<int>(std::lround(tolerance * report::kPerMillePerPercent));
    double mmW = 0, mmH = 0;
    const bool known = s->contains("width_mm") && s->contains("height_mm") &&
                       InRange((*s)["width_mm"], 0, measure::kMaxMillimetres, mmW) &&
                       InRange((*s)["height_mm"], 0, measure::kMaxMillimetres, mmH);
    // A size missing either side, or with one out of range, is treated as unknown and is no
    // problem of the report.
    screen.size = known ? measure::PhysicalSize::FromMillimetres({mmW, mmH}, screen.width, screen.height)
                        : measure::PhysicalSize{};
    return {};
}

std::string FeedStrokes(const report::ReportText& report, measure::Session& session, SessionIndex& where)
{
    const json& doc = report.doc;
    if (!doc.contains("strokes") || !doc["strokes"].is_array()) {
        return "no strokes";
    }
    const json& strokes = doc["strokes"];
    // Samples are matched to strokes by position, so the two lists must be equally long before
    // either is indexed.
    if (strokes.size() != report.samples.size()) {
        return "a stroke that is not an object";
    }
    double dropped = 0;
    const bool someDropped = doc.contains("samples_dropped") && InRange(doc["samples_dropped"], 1, 1e18, dropped);
    where.assign(strokes.size(), std::nullopt);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const std::string which = "stroke " + std::to_string(i);
        const std::vector<measure::Sample>& samples = report.samples[i];
        // A stroke may lack samples only when the report says that at least one sample was
        // dropped.
        if (samples.empty() && !someDropped) {
            return which + " has no samples";
        }
        if (std::string problem = CheckSamples(samples, which); !problem.empty()) {
            return problem;
        }
        // The session's stroke count before feeding is the index the new stroke will get. If the
        // second of three strokes has no samples, `where` becomes 0, nothing, 1.
        if (!samples.empty()) {
            where[i] = session.Strokes().size();
            FeedStroke(strokes[i], samples, i, session);
        }
    }
    return {};
}

}  // namespace check
