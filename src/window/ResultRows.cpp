/*
 * Turns a session's figures into the results overlay's rows, into the short label of one stroke,
 * and into the place where that label goes. ResultRows reads the session and builds the rows from
 * top to bottom with small helpers, each returning a string or a finished row. StrokeLabel shares
 * their formatting, so a length that was not measured reads as a dash in rows and labels alike.
 * Nothing is kept between calls: everything is worked out afresh from the arguments.
 */
#include "window/ResultRows.h"

#include <algorithm>
#include <cstdio>

#include "pattern/PatternGeometry.h"
#include "report/VerdictWords.h"

namespace window {

namespace {

using measure::StrokeKind;
using measure::Verdict;
using platform::OverlayMark;

// The format must hold exactly one conversion, for a double, as `value` is the only argument
// passed; a literal percent sign is written %%. Text beyond 63 characters is cut off rather than
// written past the buffer.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Mm(const std::optional<double>& value)
{
    // A missing length is a lone dash without its unit, so that it cannot be taken for 0.00 mm.
    return value ? Format("%.2f mm", *value) : std::string("-");
}

// A rate to the hertz; one that fails its limit to two decimals, so that a
// figure just below the limit never reads as the limit itself.
std::string Rate(double hz, bool fails)
{
    // Against a limit of 60 Hz, a failing 59.7 would round to "60 Hz"; with the decimals it reads
    // "59.70 Hz".
    return Format(fails ? "%.2f Hz" : "%.0f Hz", hz);
}

std::string LineName(const pattern::ReferenceLine& line)
{
    const bool vertical = line.axis == pattern::Axis::Vertical;
    // percentTenths counts tenths of a percent: a vertical line with 125 at position 240 reads
    // "vertical 12.5 % (x 240)". A vertical line is placed by its x, a horizontal one by its y.
    return std::string(vertical ? "vertical " : "horizontal ") + Format("%.1f %%", line.percentTenths / 10.0) +
           (vertical ? " (x " : " (y ") + std::to_string(line.position) + ")";
}

// The report's word for a verdict; a stroke not judged says so in full.
const char* VerdictWord(Verdict verdict)
{
    return verdict == Verdict::None ? "no verdict" : report::VerdictName(verdict);
}

// A verdict as a row says it: a failed one names the limits it broke, as in
// "fail: accuracy, band".
std::string VerdictText(const measure::StrokeFigures& f)
{
    std::string text = VerdictWord(f.verdict);
    const std::vector<measure::Limit> broken = f.failed.List();
    // A colon goes before the first limit and a comma before each later one; with an empty list
    // the verdict's word stands alone.
    for (std::size_t i = 0; i < broken.size(); ++i) {
        text += i == 0 ? ": " : ", ";
        text += measure::LimitName(broken[i]);
    }
    return text;
}

OverlayMark MarkOf(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Pass: return OverlayMark::kPass;
    case Verdict::Fail: return OverlayMark::kFail;
    case Verdict::None: break;
    }
    // A stroke without a verdict gets the same mark as a line without a trace.
    return OverlayMark::kMissing;
}

// The four lengths are always listed, as dashes where there is no figure, while the share in the
// band and the report rate are left out when absent. The share is a fraction: 0.873 reads "87 % in
// band".
std::string TraceFigures(const measure::StrokeFigures& f)
{
    std::string text = "largest " + Mm(f.maxOffsetMm) + ", mean " + Mm(f.meanOffsetMm) + ", rms " + Mm(f.rmsOffsetMm) +
                       ", linearity " + Mm(f.linearityMm);
    if (f.insideBand) {
        text += ", " + Format("%.0f %% in band", *f.insideBand * 100);
    }
    if (f.reportRateHz) {
        // Decimals depend on the rate's own limit, not on the verdict: a stroke that failed on
        // accuracy alone keeps a whole number here.
        text += ", " + Rate(*f.reportRateHz, f.failed.Has(measure::Limit::ReportRate));
    }
    return text;
}

// `index` picks from both the pattern's reference lines and the session's LineStrokes, so the two
// must keep the same order and `index` must stay below kReferenceLineCount. The entry found in
// LineStrokes is in turn an index into Strokes.
platform::OverlayRow LineRow(const measure::Session& session, std::size_t index)
{
    const auto lines = pattern::ReferenceLines(session.GetScreen().width, session.GetScreen().height,
                                               session.GetScreen().tolerancePerMille);
    const std::optional<std::size_t> stroke = session.LineStrokes()[index];
    if (!stroke) {
        return {LineName(lines[index]) + ": no trace", OverlayMark::kMissing};
    }
    const measure::StrokeFigures& f = session.Strokes()[*stroke].figures;
    return {LineName(lines[index]) + ": " + TraceFigures(f) + ", " + VerdictText(f), MarkOf(f.verdict)};
}

// Taps or holds: how many, how many failed, and the largest of their figure.
platform::OverlayRow KindRow(const measure::Session& session, StrokeKind kind)
{
    int count = 0, failed = 0;
    // Starts empty rather than at zero, so that a largest figure of 0.00 mm is still shown, while
    // no figure at all adds nothing to the text.
    std::optional<double> largest;
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        const measure::StrokeFigures& f = stroke.figures;
        if (f.kind != kind) {
            continue;
        }
        ++count;
        failed += f.verdict == Verdict::Fail ? 1 : 0;
        // A tap is ranked by its offset and a hold by its jitter. A stroke that lacks the figure
        // still counts in the total.
        const std::optional<double> figure = kind == StrokeKind::Tap ? f.maxOffsetMm : f.jitterMm;
        if (figure && (!largest || *figure > *largest)) {
            largest = figure;
        }
    }
    const bool taps = kind == StrokeKind::Tap;
    std::string text =
        std::string(taps ? "Taps: " : "Holds: ") + std::to_string(count) + ", " + std::to_string(failed) + " failed";
    if (largest) {
        text += std::string(taps ? ", largest offset " : ", largest jitter ") + Mm(largest);
    }
    // One failure fails the row, and a kind with no strokes gets no mark instead of a pass.
    // Strokes without a verdict do not hold back the pass.
    const OverlayMark mark = count == 0 ? OverlayMark::kNone : failed > 0 ? OverlayMark::kFail : OverlayMark::kPass;
    return {text, mark};
}

int OffPatternCount(const measure::Session& session)
{
    return static_cast<int>(std::count_if(session.Strokes().begin(), session.Strokes().end(),
                                          [](const measure::StrokeRecord& s) { return s.figures.offPattern; }));
}

std::string Heading(const measure::Session& session)
{
    const measure::Screen& screen = session.GetScreen();
    std::string text =
        "Results on " + std::to_string(screen.width) + " x " + std::to_string(screen.height) + " pixels, ";
    // A known size completes the heading, as in "Results on 1920 x 1080 pixels, 527.0 x 296.5 mm".
    if (const std::optional<measure::Millimetres> size = screen.size.Size()) {
        return text + Format("%.1f", size->width) + Format(" x %.1f mm", size->height);
    }
    return text + "size unknown (96 pixels per inch assumed)";
}

std::string EdgeReachRow(const measure::EdgeReach& reach)
{
    // Mm is not used here because the unit is written once, after the last edge. Each edge stands
    // alone: one without a figure shows a dash beside the others' numbers.
    auto one = [](const std::optional<double>& mm) { return mm ? Format("%.2f", *mm) : std::string("-"); };
    return "Edge reach: left " + one(reach.left) + ", top " + one(reach.top) + ", right " + one(reach.right) +
           ", bottom " + one(reach.bottom) + " mm";
}

// Which devices the strokes came from, each with its count, in the order each
// was first seen: with several panels, the one that drives this screen is the
// one whose strokes land here.
std::string DevicesRow(const measure::Session& session)
{
    std::vector<std::pair<std::string, int>> devices;
    for (const measure::StrokeRecord& stroke : session.Strokes()) {
        // The search through a vector keeps the order of first appearance, which a map sorted by
        // name would lose. Strokes are matched by device name, so two devices of the same name
        // share one count.
        auto seen = std::find_if(devices.begin(), devices.end(),
                                 [&](const std::pair<std::string, int>& d) { return d.first == stroke.device; });
        if (seen == devices.end()) {
            devices.emplace_back(stroke.device, 1);
        } else {
            ++seen->second;
        }
    }
    std::string text = "Strokes from: ";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        text += (i > 0 ? ", " : "") + devices[i].first + " (" + std::to_string(devices[i].second) + ")";
    }
    return devices.empty() ? text + "-" : text;
}

platform::OverlayRow OverallRow(measure::SessionVerdict verdict)
{
    const std::string text = std::string("Overall: ") + report::VerdictName(verdict);
    switch (verdict) {
    case measure::SessionVerdict::Pass: return {text, OverlayMark::kPass};
    case measure::SessionVerdict::Fail: return {text, OverlayMark::kFail};
    case measure::SessionVerdict::Incomplete: break;
    }
    // Only an incomplete session gets here, and its row adds the reason to the verdict's word.
    return {text + ", a line has no trace", OverlayMark::kMissing};
}

}  // namespace

std::vector<platform::OverlayRow> ResultRows(const measure::Session& session)
{
    // The heading must stay the only row above the reference lines, since kFirstLineRow is 1: line
    // i sits in row i + 1. The verdict must stay last, because WithHealthRows puts the health's
    // rows just before the last one.
    std::vector<platform::OverlayRow> rows{{Heading(session), OverlayMark::kNone}};
    for (std::size_t i = 0; i < pattern::kReferenceLineCount; ++i) {
        rows.push_back(LineRow(session, i));
    }
    rows.push_back(KindRow(session, StrokeKind::Tap));
    rows.push_back(KindRow(session, StrokeKind::Hold));
    rows.push_back({"Most contacts at once: " + std::to_string(session.ContactsMost()), OverlayMark::kNone});
    const std::optional<double> rate = session.LowestReportRateHz();
    // The limit is shown even when no rate was measured and a dash stands in the rate's place.
    rows.push_back({"Lowest report rate: " + (rate ? Rate(*rate, session.LowestReportRateFails()) : std::string("-")) +
                        Format(" (limit %.0f Hz)", session.GetLimits()[measure::Limit::ReportRate]),
                    OverlayMark::kNone});
    // This row and the one for dropped samples appear only when their count is above zero, so the
    // rows after them have no fixed index.
    if (const int off = OffPatternCount(session); off > 0) {
        rows.push_back({"Traces off the pattern: " + std::to_string(off) + ", judged against no line",
                        OverlayMark::kNone});
    }
    rows.push_back({EdgeReachRow(session.EdgeReachMm()), OverlayMark::kNone});
    rows.push_back({DevicesRow(session), OverlayMark::kNone});
    if (session.SamplesDropped() > 0) {
        rows.push_back({std::to_string(session.SamplesDropped()) + " samples past the cap left out of the report",
                        OverlayMark::kNone});
    }
    rows.push_back(OverallRow(session.Overall()));
    return rows;
}

// The kind is tested first, then whether the trace was off the pattern, then whether it has a
// line; f.line is read only in the last branch, where it is known to be set.
std::string StrokeLabel(const measure::StrokeRecord& stroke)
{
    const measure::StrokeFigures& f = stroke.figures;
    std::string text;
    if (f.kind == StrokeKind::Hold) {
        text = "hold: jitter " + Mm(f.jitterMm);
    } else if (f.kind == StrokeKind::Tap) {
        text = f.crossing ? "tap at " + std::to_string(f.crossing->x) + "," + std::to_string(f.crossing->y) + ": " +
                                Mm(f.maxOffsetMm)
                          : std::string("tap: no crossing near");
    } else if (f.offPattern) {
        // Returns at once, so that no verdict is added even if the figures hold one.
        return "trace: off the pattern";
    } else if (!f.line) {
        text = "trace: no line followed";
    } else {
        // A vertical line at 12.5 % gives, for example, "V 12.5 %: 0.42 mm, lin 0.18 mm".
        text = (f.line->axis == pattern::Axis::Vertical ? "V " : "H ") +
               Format("%.1f %%", f.line->percentTenths / 10.0) + ": " + Mm(f.maxOffsetMm) + ", lin " +
               Mm(f.linearityMm);
        if (f.insideBand) {
            text += Format(", %.0f %% in band", *f.insideBand * 100);
        }
    }
    // An unjudged stroke's label says nothing of a verdict, where an overlay row would say "no
    // verdict"; a failed one does not name the limits it broke.
    return f.verdict == Verdict::None ? text : text + ", " + VerdictWord(f.verdict);
}

CPoint LabelPlace(CPoint end, int width, int height, int areaWidth, int areaHeight)
{
    // The furthest corner that still keeps the label inside. It is held at zero for a label larger
    // than the area, as std::clamp below needs an upper bound no lower than its lower one.
    const long long right = std::max(0, areaWidth - width), bottom = std::max(0, areaHeight - height);
    // Below right of the end, or above left where it would leave the area.
    long long x = static_cast<long long>(end.x) + kLabelGap;
    long long y = static_cast<long long>(end.y) + kLabelGap;
    // Each axis flips by itself. In an area 1920 wide, a label 200 wide has `right` at 1720: a
    // stroke ending at x 1800 would put it at 1808, so it goes to 1800 - 8 - 200 = 1592.
    if (x > right) {
        x = static_cast<long long>(end.x) - kLabelGap - width;
    }
    if (y > bottom) {
        y = static_cast<long long>(end.y) - kLabelGap - height;
    }
    // The flipped place can still be outside, when the label fits on neither side or the end
    // itself lies beyond the area.
    x = std::clamp<long long>(x, 0, right);
    y = std::clamp<long long>(y, 0, bottom);
    const RECT box = pattern::QuitBox(areaWidth, areaHeight);
    // Strict comparisons: a label that only touches the box's edge does not overlap it.
    const bool overlaps = x < box.right && x + width > box.left && y < box.bottom && y + height > box.top;
    if (overlaps) {
        // Above the quit box where it fits, else to its left.
        if (box.top - height >= 0) {
            // With the box's top at 1000 and a label 20 high, y becomes 980: the label's bottom
            // meets the box's top edge without overlapping.
            y = box.top - height;
        } else {
            x = std::max<long long>(0, static_cast<long long>(box.left) - width);
        }
    }
    return CPoint(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace window
