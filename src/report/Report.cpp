#include "report/Report.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "health/Judge.h"
#include "report/VerdictWords.h"

namespace report {

namespace {

using measure::StrokeFigures;
// Keys in the order written, so that a reader sees "format" first.
using json = nlohmann::ordered_json;

// Figures to a tenth of a micrometre, times and positions to a thousandth,
// so that the text shows the digits that mean something.
// `perUnit` is a power of ten; dividing by it, not multiplying by its
// inverse, gives the double nearest the decimal.
double Round(double value, double perUnit)
{
    return std::round(value * perUnit) / perUnit;
}

json Figure(const std::optional<double>& value)
{
    return value ? json(Round(*value, 1e4)) : json(nullptr);
}

// Whole milliseconds as an integer ("1"), any other step as a figure.
json Resolution(double ms)
{
    return ms == std::floor(ms) && std::abs(ms) < 1e9 ? json(static_cast<long long>(ms)) : Figure(ms);
}

const char* AxisName(pattern::Axis axis)
{
    return axis == pattern::Axis::Vertical ? "vertical" : "horizontal";
}

const char* KindName(measure::StrokeKind kind)
{
    switch (kind) {
    case measure::StrokeKind::Tap: return "tap";
    case measure::StrokeKind::Hold: return "hold";
    case measure::StrokeKind::Trace: break;
    }
    return "trace";
}

json LineTarget(const pattern::ReferenceLine& line)
{
    return json{{"axis", AxisName(line.axis)}, {"percent", line.percentTenths / 10.0}, {"position", line.position}};
}

json Target(const StrokeFigures& figures)
{
    if (figures.line) {
        return LineTarget(*figures.line);
    }
    if (figures.crossing) {
        return json{{"x", figures.crossing->x}, {"y", figures.crossing->y}};
    }
    return nullptr;
}

// The figures a free session reports of a trace off the pattern: it is judged
// against nothing, so it names no target and no figure against a line.
StrokeFigures OffPattern(const StrokeFigures& f)
{
    StrokeFigures off;
    off.kind = f.kind;
    off.linearityMm = f.linearityMm;
    off.reportRateHz = f.reportRateHz;
    return off;
}

// The guided check judges against its own steps' lines, so its report gives a
// trace off the pattern as measured against the nearest line.
json Stroke(const measure::StrokeRecord& stroke, bool freeSession)
{
    const bool offPattern = freeSession && stroke.figures.offPattern;
    const StrokeFigures f = offPattern ? OffPattern(stroke.figures) : stroke.figures;
    json failed = json::array();
    for (const measure::Limit limit : f.failed.List()) {
        failed.push_back(measure::LimitName(limit));
    }
    json out{{"contact", stroke.contact.id}, {"device_id", stroke.contact.device},
             {"primary", stroke.primary},    {"kind", KindName(f.kind)},
             {"device", stroke.device},      {"target", Target(f)}};
    if (offPattern) {
        out["off_pattern"] = true;
    }
    out.update(json{{"max_offset_mm", Figure(f.maxOffsetMm)},
                    {"mean_offset_mm", Figure(f.meanOffsetMm)},
                    {"rms_offset_mm", Figure(f.rmsOffsetMm)},
                    {"linearity_mm", Figure(f.linearityMm)},
                    {"inside_band", Figure(f.insideBand)},
                    {"report_rate_hz", Figure(f.reportRateHz)},
                    {"jitter_mm", Figure(f.jitterMm)},
                    {"dx_mm", Figure(f.dxMm)},
                    {"dy_mm", Figure(f.dyMm)},
                    {"verdict", VerdictName(f.verdict)},
                    {"failed", failed}});
    return out;
}

// About what a sample takes in the text ("[123456.789,1234.5,567.25]," is 27),
// and the rest of a report of a few hundred strokes, bytes.
constexpr std::size_t kBytesPerSample = 28;
constexpr std::size_t kBytesBesideSamples = 1 << 16;

// Samples, the bulk of a report, are written straight into the text: a number
// as std::to_chars gives it (the shortest text that reads back the same, valid
// JSON for any finite number) needs no escaping, and a million samples then
// cost no million JSON values.
void AppendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    out.append(text, ec == std::errc() ? end : text);
}

void AppendSamples(std::string& out, const std::vector<measure::Sample>& samples)
{
    out += '[';
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out += i == 0 ? "[" : ",[";
        AppendNumber(out, Round(samples[i].tMs, 1e3));
        out += ',';
        AppendNumber(out, Round(samples[i].x, 1e3));
        out += ',';
        AppendNumber(out, Round(samples[i].y, 1e3));
        out += ']';
    }
    out += ']';
}

// Names from monitors and devices may not be valid UTF-8: such bytes become
// U+FFFD rather than an error.
std::string Dump(const json& value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A stroke's object with its samples last: the library's text of the rest,
// then "samples" added before its closing brace.
void AppendStroke(std::string& out, const measure::StrokeRecord& stroke, bool freeSession)
{
    std::string head = Dump(Stroke(stroke, freeSession));
    head.pop_back();
    out += head;
    out += ",\"samples\":";
    AppendSamples(out, stroke.samples);
    out += '}';
}

void AppendStrokes(std::string& out, const measure::Session& session, bool freeSession)
{
    out += '[';
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        if (out.back() != '[') {
            out += ',';
        }
        AppendStroke(out, stroke, freeSession);
    }
    out += ']';
}

json Screen(const measure::Session& session, const NumberedScreen& info)
{
    const measure::PhysicalSize& size = session.GetScreen().size;
    const auto mm = size.Size();
    const RECT& area = info.screen.area;
    return json{{"index", info.index},
                {"x", area.left},
                {"y", area.top},
                {"width", area.right - area.left},
                {"height", area.bottom - area.top},
                {"name", info.screen.name},
                {"width_mm", mm ? json(mm->width) : json(nullptr)},
                {"height_mm", mm ? json(mm->height) : json(nullptr)},
                {"size_known", size.Known()},
                {"mm_per_pixel", {{"x", size.MmPerPixelX()}, {"y", size.MmPerPixelY()}}}};
}

using LineStrokes = std::array<std::optional<std::size_t>, pattern::kReferenceLineCount>;

json Lines(const measure::Session& session, const LineStrokes& strokes)
{
    const measure::Screen& screen = session.GetScreen();
    const auto lines = pattern::ReferenceLines(screen.width, screen.height, screen.tolerancePerMille);
    json out = json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json line = LineTarget(lines[i]);
        const std::optional<std::size_t> stroke = strokes[i];
        line["stroke"] = stroke ? json(*stroke) : json(nullptr);
        line["verdict"] = stroke ? VerdictName(session.Strokes()[*stroke].figures.verdict) : WordOf(VerdictWord::None);
        out.push_back(std::move(line));
    }
    return out;
}

// The health's limits follow the strokes' only when given, so that every
// other report reads as it did before them.
json LimitValues(const measure::Limits& limits)
{
    json out = json::object();
    for (int i = 0; i < measure::kLimitCount; ++i) {
        out[std::string(measure::kLimitNames[static_cast<std::size_t>(i)])] = limits[static_cast<measure::Limit>(i)];
    }
    for (int i = 0; i < measure::kHealthLimitCount; ++i) {
        if (const std::optional<double> most = limits.health[static_cast<std::size_t>(i)]) {
            out[std::string(measure::kHealthLimitNames[static_cast<std::size_t>(i)])] = *most;
        }
    }
    return out;
}

json HealthEvents(const health::EventList& list)
{
    json out = json::array();
    for (const health::Event& e : list.Entries()) {
        out.push_back({{"time_s", Round(e.at.tMs / 1000.0, 1e6)},
                       {"x_px", Round(e.at.xPx, 1e3)},
                       {"y_px", Round(e.at.yPx, 1e3)},
                       {"x_mm", Round(e.at.xMm, 1e4)},
                       {"y_mm", Round(e.at.yMm, 1e4)},
                       {"contact", e.contact.id}});
    }
    return out;
}

json Health(const health::Tracker& tracker)
{
    const health::Coverage& coverage = tracker.GetCoverage();
    return json{{"blips", HealthEvents(tracker.Blips())},
                {"blips_left_out", tracker.Blips().LeftOut()},
                {"breaks", HealthEvents(tracker.Breaks())},
                {"breaks_left_out", tracker.Breaks().LeftOut()},
                {"gaps", HealthEvents(tracker.Gaps())},
                {"gaps_left_out", tracker.Gaps().LeftOut()},
                {"coverage",
                 {{"cell_mm", Round(coverage.CellMm(), 1e4)},
                  {"columns", coverage.Columns()},
                  {"rows", coverage.Rows()},
                  {"touched", coverage.TouchedCount()},
                  {"untouched", coverage.UntouchedCount()}}}};
}

// A health limit exceeded fails the session, complete or not: the panel is faulty.
std::string Verdict(const measure::Session& session, const ReportAdditions* additions, const health::Tracker* tracker)
{
    if (tracker && !health::Exceeded(health::CountsOf(*tracker), session.GetLimits()).empty()) {
        return WordOf(VerdictWord::Fail);
    }
    return additions ? additions->verdict : VerdictName(session.Overall());
}

json Touch(const TouchInfo& touch)
{
    json devices = json::array();
    for (const TouchDeviceInfo& d : touch.devices) {
        devices.push_back({{"id", d.id}, {"name", d.name}, {"direct", d.direct}, {"mapping", d.mapping}});
    }
    return json{{"mapped_by", touch.mappedBy},
                {"devices", std::move(devices)},
                {"warning", touch.warning.empty() ? json(nullptr) : json(touch.warning)}};
}

// Who made the report, when and where: right after the format, so that a
// reader sees them before the measurements.
void AddOrigin(json& members, const Origin& origin)
{
    members["id"] = origin.id ? json(*origin.id) : json(nullptr);
    members["started"] = origin.started;
    members["ended"] = origin.ended;
    members["host"] = origin.host;
    members["program"] = {{"name", origin.programName}, {"version", origin.programVersion}};
}

// Every member but "strokes", whose place is held by a null.
json Members(const measure::Session& session, const NumberedScreen& screen, const TouchInfo& touch,
             const ReportAdditions* additions, const SessionEnd& end, const Origin* origin,
             const health::Tracker* tracker)
{
    const measure::EdgeReach& reach = session.EdgeReachMm();
    json members{{"format", kFormat}};
    if (origin) {
        AddOrigin(members, *origin);
    }
    members.update(json{{"screen", Screen(session, screen)},
                        {"tolerance_percent", session.GetScreen().tolerancePerMille / kPerMillePerPercent},
                        {"limits", LimitValues(session.GetLimits())},
                        {"strokes", nullptr},  // written by AppendStrokes
                        {"lines", Lines(session, additions ? additions->lineStrokes : session.LineStrokes())},
                        {"contacts_most", session.ContactsMost()},
                        {"report_rate_lowest_hz", Figure(session.LowestReportRateHz())},
                        {"timestamp_resolution_ms", Resolution(session.GetScreen().timestampResolutionMs)},
                        {"edge_reach_mm",
                         {{"left", Figure(reach.left)},
                          {"top", Figure(reach.top)},
                          {"right", Figure(reach.right)},
                          {"bottom", Figure(reach.bottom)}}},
                        {"samples_kept", session.SamplesKept()},
                        {"samples_dropped", session.SamplesDropped()},
                        {"events_lost", end.eventsLost ? json(*end.eventsLost) : json(nullptr)},
                        {"sample_cap", measure::kKeptSampleCap},
                        {"touch", Touch(touch)}});
    if (tracker) {
        members["health"] = Health(*tracker);
    }
    members["verdict"] = Verdict(session, additions, tracker);
    // Every report says how it ended; a check as the check knows it.
    members["state"] = EndStateName(additions ? additions->state : end.state);
    return members;
}

void AppendMember(std::string& out, const std::string& key, const std::string& text)
{
    if (out.size() > 1) {
        out += ',';
    }
    out += Dump(key);
    out += ':';
    out += text;
}

}  // namespace

const char* EndStateName(EndState state)
{
    switch (state) {
    case EndState::kAborted: return "aborted";
    case EndState::kTimedOut: return "timed out";
    case EndState::kInterrupted: return "interrupted";
    case EndState::kDisplayLost: return "display lost";
    case EndState::kComplete: break;
    }
    return "complete";
}

std::string ReportJson(const measure::Session& session, const NumberedScreen& screen, const TouchInfo& touch,
                       const ReportAdditions* additions, const SessionEnd& end, const Origin* origin,
                       const health::Tracker* health)
{
    const json members = Members(session, screen, touch, additions, end, origin, health);
    std::string out = "{";
    out.reserve(session.SamplesKept() * kBytesPerSample + kBytesBesideSamples);
    for (const auto& [key, value] : members.items()) {
        if (key == "strokes") {
            AppendMember(out, key, {});
            AppendStrokes(out, session, additions == nullptr);
        } else {
            AppendMember(out, key, Dump(value));
        }
        // Only a session past the stroke cap says so, so that every other
        // report reads as it did before the cap.
        if (key == "samples_dropped" && session.StrokesDropped() > 0) {
            AppendMember(out, "strokes_dropped", std::to_string(session.StrokesDropped()));
        }
    }
    if (additions) {
        for (const auto& [key, text] : additions->members) {
            AppendMember(out, key, text);
        }
    }
    out += "}\n";
    return out;
}

}  // namespace report
