#include "report/Report.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace report {

namespace {

using measure::StrokeFigures;
using nlohmann::json;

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

const char* AxisName(drawing::Axis axis)
{
    return axis == drawing::Axis::Vertical ? "vertical" : "horizontal";
}

const char* VerdictName(measure::Verdict verdict)
{
    switch (verdict) {
    case measure::Verdict::Pass: return "pass";
    case measure::Verdict::Fail: return "fail";
    case measure::Verdict::None: break;
    }
    return "none";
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

json LineTarget(const drawing::ReferenceLine& line)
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

json Samples(const std::vector<measure::Sample>& samples)
{
    json out = json::array();
    out.get_ref<json::array_t&>().reserve(samples.size());
    for (const measure::Sample& s : samples) {
        out.push_back(json::array({Round(s.tMs, 1e3), Round(s.x, 1e3), Round(s.y, 1e3)}));
    }
    return out;
}

json Stroke(const measure::StrokeRecord& stroke)
{
    const StrokeFigures& f = stroke.figures;
    json failed = json::array();
    for (int i = 0; i < measure::kLimitCount; ++i) {
        if (f.failed.Has(static_cast<measure::Limit>(i))) {
            failed.push_back(measure::kLimitNames[static_cast<std::size_t>(i)]);
        }
    }
    return json{{"contact", stroke.contact},
                {"primary", stroke.primary},
                {"kind", KindName(f.kind)},
                {"device", stroke.device},
                {"samples", Samples(stroke.samples)},
                {"target", Target(f)},
                {"max_offset_mm", Figure(f.maxOffsetMm)},
                {"mean_offset_mm", Figure(f.meanOffsetMm)},
                {"rms_offset_mm", Figure(f.rmsOffsetMm)},
                {"linearity_mm", Figure(f.linearityMm)},
                {"inside_band", Figure(f.insideBand)},
                {"report_rate_hz", Figure(f.reportRateHz)},
                {"jitter_mm", Figure(f.jitterMm)},
                {"dx_mm", Figure(f.dxMm)},
                {"dy_mm", Figure(f.dyMm)},
                {"verdict", VerdictName(f.verdict)},
                {"failed", failed}};
}

json Screen(const measure::Session& session, const ScreenInfo& info)
{
    const measure::PhysicalSize& size = session.GetScreen().size;
    const auto mm = size.Size();
    return json{{"index", info.index},
                {"x", info.x},
                {"y", info.y},
                {"width", info.width},
                {"height", info.height},
                {"name", info.name},
                {"width_mm", mm ? json(mm->width) : json(nullptr)},
                {"height_mm", mm ? json(mm->height) : json(nullptr)},
                {"size_known", size.Known()},
                {"mm_per_pixel", {{"x", size.MmPerPixelX()}, {"y", size.MmPerPixelY()}}}};
}

json Lines(const measure::Session& session)
{
    const measure::Screen& screen = session.GetScreen();
    const auto lines = drawing::ReferenceLines(screen.width, screen.height, screen.tolerancePerMille);
    json out = json::array();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json line = LineTarget(lines[i]);
        const std::optional<std::size_t> stroke = session.LineStrokes()[i];
        line["stroke"] = stroke ? json(*stroke) : json(nullptr);
        line["verdict"] = stroke ? VerdictName(session.Strokes()[*stroke].figures.verdict) : "none";
        out.push_back(std::move(line));
    }
    return out;
}

const char* SessionVerdictName(measure::SessionVerdict verdict)
{
    switch (verdict) {
    case measure::SessionVerdict::Pass: return "pass";
    case measure::SessionVerdict::Fail: return "fail";
    case measure::SessionVerdict::Incomplete: break;
    }
    return "incomplete";
}

}  // namespace

std::string ReportJson(const measure::Session& session, const ScreenInfo& screen)
{
    json limits = json::object();
    for (int i = 0; i < measure::kLimitCount; ++i) {
        limits[std::string(measure::kLimitNames[static_cast<std::size_t>(i)])] =
            session.GetLimits()[static_cast<measure::Limit>(i)];
    }
    json strokes = json::array();
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        strokes.push_back(Stroke(stroke));
    }
    const measure::EdgeReach& reach = session.EdgeReachMm();
    const json report{{"format", kFormat},
                      {"screen", Screen(session, screen)},
                      {"tolerance_percent", session.GetScreen().tolerancePerMille / 10.0},
                      {"limits", std::move(limits)},
                      {"strokes", std::move(strokes)},
                      {"lines", Lines(session)},
                      {"contacts_most", session.ContactsMost()},
                      {"report_rate_lowest_hz", Figure(session.LowestReportRateHz())},
                      {"edge_reach_mm",
                       {{"left", Figure(reach.left)},
                        {"top", Figure(reach.top)},
                        {"right", Figure(reach.right)},
                        {"bottom", Figure(reach.bottom)}}},
                      {"samples_kept", session.SamplesKept()},
                      {"samples_dropped", session.SamplesDropped()},
                      {"sample_cap", measure::kKeptSampleCap},
                      {"verdict", SessionVerdictName(session.Overall())}};
    // Names from monitors and devices may not be valid UTF-8: such bytes
    // become U+FFFD rather than an error.
    return report.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace report
