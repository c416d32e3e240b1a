/*
 * Turns a saved report into the reduced document and the sample lists that replay works on. The
 * JSON parser's events go to ReportSax, whose stack of frames mirrors the open containers;
 * kMembers and ElementOf decide from the innermost frame whether a value is kept, entered or
 * skipped. Samples go into one list per stroke instead of the document, and plainly written ones
 * bypass the parser, which works only while both read from the same source. The first refusal
 * stops the parse, and its problem is returned with a null document.
 */
#include "report/ReportReader.h"

#include "health/Tracker.h"
#include "report/Report.h"
#include "report/ReportSource.h"
#include "report/SampleText.h"

namespace report {

namespace {

using json = nlohmann::json;

// What a place in the report is to replay: a member it keeps (Scalar), one of
// the containers it reads into, or something it skips.
enum class Node {
    // Also stands for what is inside a skipped container: no row of kMembers and no case of
    // ElementOf starts from it, so skipping carries on inward by itself.
    Skip,
    Scalar,
    Top,
    Screen,
    Strokes,
    Stroke,
    Samples,
    Sample,
    Steps,
    Step,
    StepStrokes,
    Check,
    Ghosts,
    Ghost,
    Health,
    HealthList,
    Cells,
    Cell
};

// One row of kMembers: inside `object`, `key` leads to `node`. The object is part of the match
// because a key can differ by place: "breaks" is a list of ghosts in a step but a HealthList in
// "health".
struct Member {
    Node object;
    const char* key;
    Node node;
};
// The members replay keeps, by the object they are in.
const Member kMembers[] = {
    {Node::Top, "format", Node::Scalar},
    {Node::Top, "tolerance_percent", Node::Scalar},
    {Node::Top, "samples_dropped", Node::Scalar},
    {Node::Top, "screen", Node::Screen},
    {Node::Top, "strokes", Node::Strokes},
    {Node::Top, "steps", Node::Steps},
    {Node::Top, "check", Node::Check},
    {Node::Screen, "width", Node::Scalar},
    {Node::Screen, "height", Node::Scalar},
    {Node::Screen, "width_mm", Node::Scalar},
    {Node::Screen, "height_mm", Node::Scalar},
    {Node::Stroke, "primary", Node::Scalar},
    {Node::Stroke, "device", Node::Scalar},
    {Node::Stroke, "samples", Node::Samples},
    {Node::Step, "name", Node::Scalar},
    {Node::Step, "verdict", Node::Scalar},
    {Node::Step, "tries", Node::Scalar},
    {Node::Step, "contacts_most", Node::Scalar},
    {Node::Step, "stroke", Node::StepStrokes},
    {Node::Check, "contacts_wanted", Node::Scalar},
    {Node::Check, "state", Node::Scalar},
    // Where, when and by what the report was made, for the JUnit file.
    {Node::Top, "id", Node::Scalar},
    {Node::Top, "started", Node::Scalar},
    {Node::Top, "ended", Node::Scalar},
    {Node::Top, "host", Node::Scalar},
    {Node::Top, "timestamp_resolution_ms", Node::Scalar},
    {Node::Screen, "index", Node::Scalar},
    {Node::Screen, "name", Node::Scalar},
    {Node::Step, "started_s", Node::Scalar},
    {Node::Step, "ended_s", Node::Scalar},
    {Node::Check, "ended_s", Node::Scalar},
    {Node::Check, "input", Node::Scalar},
    // Why a failed step failed, where no figure judged again tells.
    {Node::Step, "reason", Node::Scalar},
    // The hands-off step's ghosts and stuck contacts.
    {Node::Check, "hands_off_s", Node::Scalar},
    {Node::Step, "ghosts", Node::Ghosts},
    {Node::Step, "ghosts_dropped", Node::Scalar},
    {Node::Step, "stuck", Node::Scalar},
    {Node::Ghost, "time_s", Node::Scalar},
    {Node::Ghost, "x_px", Node::Scalar},
    {Node::Ghost, "y_px", Node::Scalar},
    {Node::Ghost, "contact", Node::Scalar},
    // The separation step's least distance and merges, each kept as a ghost is, with its distance.
    {Node::Check, "separation_limit_mm", Node::Scalar},
    {Node::Step, "separation_mm", Node::Scalar},
    {Node::Step, "merges", Node::Ghosts},
    {Node::Ghost, "distance_mm", Node::Scalar},
    // The wipe step's untouched cells, as [column, row], and its breaks and gaps, placed as ghosts are.
    {Node::Check, "coverage", Node::Scalar},
    {Node::Step, "untouched", Node::Cells},
    {Node::Step, "untouched_count", Node::Scalar},
    {Node::Step, "untouched_most", Node::Scalar},
    {Node::Step, "breaks", Node::Ghosts},
    {Node::Step, "breaks_count", Node::Scalar},
    {Node::Step, "gaps", Node::Ghosts},
    {Node::Step, "gaps_count", Node::Scalar},
    // The panel's health, judged again by its counts: each entry stands as a null.
    {Node::Top, "health", Node::Health},
    {Node::Health, "breaks", Node::HealthList},
    {Node::Health, "breaks_left_out", Node::Scalar},
    {Node::Health, "gaps", Node::HealthList},
    {Node::Health, "gaps_left_out", Node::Scalar},
};

Node MemberOf(Node object, const std::string& key)
{
    for (const Member& m : kMembers) {
        if (m.object == object && key == m.key) {
            return m.node;
        }
    }
    return Node::Skip;
}

// Sample has no case because its numbers are handled before an element's node is asked for; the
// default also covers Skip itself.
Node ElementOf(Node array)
{
    switch (array) {
    case Node::Strokes: return Node::Stroke;
    case Node::Samples: return Node::Sample;
    case Node::Steps: return Node::Step;
    case Node::StepStrokes: return Node::Scalar;
    case Node::Ghosts: return Node::Ghost;
    case Node::HealthList: return Node::Scalar;
    case Node::Cells: return Node::Cell;
    case Node::Cell: return Node::Scalar;
    default: return Node::Skip;
    }
}

// Top is left out: start_object opens it on its own, and Next tests for it separately.
bool IsObject(Node node)
{
    return node == Node::Screen || node == Node::Stroke || node == Node::Step || node == Node::Check ||
           node == Node::Ghost || node == Node::Health;
}

bool IsArray(Node node)
{
    return node == Node::Strokes || node == Node::Samples || node == Node::Steps || node == Node::StepStrokes ||
           node == Node::Ghosts || node == Node::HealthList || node == Node::Cells || node == Node::Cell;
}

// Builds the members replay judges by, takes each stroke's samples aside and
// skips the rest; one frame a container open. Samples written plainly it
// takes from the source itself, before the parser sees them.
class ReportSax : public nlohmann::json_sax<json> {
public:
    ReportSax(ReportText& out, ReportSource& source) : m_out(out), m_source(source) {}

    bool null() override { return Scalar(json(nullptr), 0); }
    bool boolean(bool value) override { return Scalar(json(value), 0); }
    bool number_integer(number_integer_t value) override { return Scalar(json(value), static_cast<double>(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(json(value), static_cast<double>(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Scalar(json(value), value); }
    bool string(string_t& value) override;
    bool binary(binary_t&) override { return Fail("binary values"); }
    bool key(string_t& value) override
    {
        m_next = MemberOf(m_frames.back().node, value);
        m_key = m_next == Node::Skip ? std::string() : value;
        return true;
    }
    bool start_object(std::size_t) override;
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override;
    bool end_array() override { return End(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        if (m_out.problem.empty()) {
            m_out.problem = "not JSON, or cut short";
        }
        return false;
    }

private:
    // The pointer stays good while the frame is open: a parent array grows only after its open
    // element has ended, so the element is not moved in between.
    struct Frame {
        Node node;
        json* value;  // what it reads into; null when it reads into nothing
    };

    bool Fail(const std::string& problem)
    {
        m_out.problem = problem;
        return false;
    }
    // The number counts from 0: with three strokes begun, it says "stroke 2". A sample is met only
    // inside a stroke, so the list is not empty here.
    bool BadSample()
    {
        return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
    }
    // What the value now starting is to replay, or a refusal of it.
    Node Next() const
    {
        return m_frames.back().node == Node::Top || IsObject(m_frames.back().node) ? m_next
                                                                                   : ElementOf(m_frames.back().node);
    }
    bool Scalar(json value, double number);
    bool Open(Node node, json* value);
    bool Place(json value, json*& placed);
    bool End();
    bool AddSample(const SampleNumbers& sample);
    bool TakeSamples(bool opened);

    ReportText& m_out;
    ReportSource& m_source;
    std::vector<Frame> m_frames;
    Node m_next = Node::Skip;
    std::string m_key;
    double m_triple[3] = {};
    int m_have = 0;
    std::size_t m_sampleCount = 0;
    std::size_t m_stepStrokes = 0;
};

bool ReportSax::Place(json value, json*& placed)
{
    json& parent = *m_frames.back().value;
    // A repeated key overwrites the earlier value, so the last one counts.
    if (!parent.is_array()) {
        placed = &(parent[m_key] = std::move(value));
        return true;
    }
    const Node node = m_frames.back().node;
    // The limits are tested before the append, so a list may reach its limit but not pass it. The
    // strokes that steps name are counted across all steps, not by the size of this one list.
    if (node == Node::Steps && parent.size() >= kReplayMaxSteps) {
        return Fail("more than " + std::to_string(kReplayMaxSteps) + " steps");
    }
    if (node == Node::StepStrokes && ++m_stepStrokes > kMaxStrokes) {
        return Fail("steps name more than " + std::to_string(kMaxStrokes) + " strokes");
    }
    if (node == Node::HealthList && parent.size() >= health::kMaxEntries) {
        return Fail("health: a list of more than " + std::to_string(health::kMaxEntries) + " entries");
    }
    parent.push_back(std::move(value));
    placed = &parent.back();
    return true;
}

bool ReportSax::Scalar(json value, double number)
{
    if (m_frames.empty()) {
        return Fail("not a report of the format " + std::string(kFormat));
    }
    // The order matters: Sample and Samples frames read into nothing, so their cases come before
    // the general test, which would silently drop the value.
    const Node here = m_frames.back().node;
    if (here == Node::Sample) {
        // With [5, 10, 20, 30] the fourth number finds m_have at 3 and is refused, which also
        // keeps m_triple from being overrun.
        if (!value.is_number() || m_have >= 3) {
            return BadSample();
        }
        m_triple[m_have++] = number;
        return true;
    }
    if (here == Node::Samples) {
        return BadSample();
    }
    if (here == Node::Strokes) {
        return Fail("a stroke that is not an object");
    }
    const Node node = Next();
    // A plain value for "samples" is dropped, while one in place of, say, the screen's object is
    // kept as written: "screen": 5 puts 5 in the document.
    if (node == Node::Skip || node == Node::Samples || !m_frames.back().value) {
        return true;
    }
    json* placed = nullptr;
    return Place(std::move(value), placed);
}

bool ReportSax::string(string_t& value)
{
    if (value.size() > kReplayMaxName && !m_frames.empty() && m_frames.back().value && Next() != Node::Skip) {
        return Fail("a name longer than " + std::to_string(kReplayMaxName) + " bytes");
    }
    return Scalar(json(std::move(value)), 0);
}

bool ReportSax::Open(Node node, json* value)
{
    // Skipped containers take a frame too, so the limit holds for the nesting of the whole text
    // and not just of the kept parts.
    if (m_frames.size() >= static_cast<std::size_t>(kReplayMaxDepth)) {
        return Fail("nested deeper than " + std::to_string(kReplayMaxDepth) + " levels");
    }
    m_frames.push_back(Frame{node, value});
    return true;
}

bool ReportSax::start_object(std::size_t)
{
    if (m_frames.empty()) {
        m_out.doc = json::object();
        return Open(Node::Top, &m_out.doc);
    }
    const Node here = m_frames.back().node;
    if (here == Node::Sample || here == Node::Samples) {
        return BadSample();
    }
    const Node node = Next();
    json* placed = nullptr;
    if (node == Node::Skip || !m_frames.back().value) {
        return Open(Node::Skip, nullptr);
    }
    if (node == Node::Stroke) {
        if (m_out.samples.size() >= kMaxStrokes) {
            return Fail("more than " + std::to_string(kMaxStrokes) + " strokes");
        }
        // Added along with the stroke's entry in the document, so an index means the same stroke
        // in both; a stroke without "samples" keeps an empty list.
        m_out.samples.emplace_back();
    }
    const bool object = IsObject(node);
    // An object where none is expected leaves a null and has its contents skipped. Two objects in
    // the health's "breaks" thus become [null, null], which is enough to count them.
    if (!Place(object ? json::object() : json(nullptr), placed)) {
        return false;
    }
    return Open(object ? node : Node::Skip, object ? placed : nullptr);
}

bool ReportSax::start_array(std::size_t)
{
    if (m_frames.empty()) {
        return Fail("not a report of the format " + std::string(kFormat));
    }
    const Node here = m_frames.back().node;
    if (here == Node::Sample) {
        return BadSample();
    }
    if (here == Node::Strokes) {
        return Fail("a stroke that is not an object");
    }
    const Node node = Next();
    // Has to come before the next test, because the Samples frame reads into nothing and its
    // samples would be skipped.
    if (node == Node::Sample) {
        m_have = 0;
        return Open(node, nullptr);
    }
    if (node == Node::Skip || !m_frames.back().value) {
        return Open(Node::Skip, nullptr);
    }
    if (node == Node::Strokes) {
        m_out.samples.clear();  // a second "strokes" stands for the first
        m_sampleCount = 0;
    }
    json* placed = nullptr;
    const bool array = IsArray(node);
    // "samples" stays in the document as a null; its numbers go to m_out.samples, so its frame is
    // opened with no value to read into.
    if (!Place(array && node != Node::Samples ? json::array() : json(nullptr), placed)) {
        return false;
    }
    if (!Open(array ? node : Node::Skip, array && node != Node::Samples ? placed : nullptr)) {
        return false;
    }
    // The parser has just passed the opening bracket, so plain samples can be taken from the first
    // one on; what is not taken comes through the normal events.
    return node != Node::Samples || TakeSamples(true);
}

bool ReportSax::End()
{
    const bool sample = m_frames.back().node == Node::Sample;
    m_frames.pop_back();
    if (!sample) {
        return true;
    }
    // Too few numbers, as in [12, 40], which leaves m_have at 2; too many were already refused in
    // Scalar.
    if (m_have != 3) {
        return BadSample();
    }
    // One sample written otherwise does not end the quick path: after it, the source is tried
    // again for plain ones.
    return AddSample(SampleNumbers{m_triple[0], m_triple[1], m_triple[2]}) && TakeSamples(false);
}

bool ReportSax::AddSample(const SampleNumbers& sample)
{
    // Both paths come through here, so the limit counts their samples together. A sample [12.5,
    // 300, 200] is stored as x 300, y 200 and time 12.5.
    if (++m_sampleCount > kReplayMaxSamples) {
        return Fail("more than " + std::to_string(kReplayMaxSamples) + " samples");
    }
    m_out.samples.back().push_back(
        measure::Sample{static_cast<float>(sample.x), static_cast<float>(sample.y), sample.t});
    return true;
}

// The plainly written samples next in the source, which the parser then reads
// on from as though they had never been there.
bool ReportSax::TakeSamples(bool opened)
{
    const PlainSamples taken = TakePlainSamples(m_source.Buffered(), opened,
                                                [this](const SampleNumbers& sample) { return AddSample(sample); });
    // Has to match what was just added: skipping less would let the parser add samples twice,
    // skipping more would lose some.
    m_source.Skip(taken.length);
    return !taken.refused;
}

ReportText Read(ReportSource& source)
{
    ReportText out;
    ReportSax sax(out, source);
    if (!json::sax_parse(ReportSourceRange{&source}, &sax) && out.problem.empty()) {
        out.problem = "not JSON, or cut short";
    }
    // Tested after the parse and overwriting its problem, so the overlong run is named as the
    // cause rather than what the parser made of it.
    if (source.Overlong()) {
        out.problem = "more than " + std::to_string(kReplayMaxRun) + " bytes in one value or between two";
    }
    // A caller gets a whole report or a problem, never the part read before the parse stopped.
    if (!out.problem.empty()) {
        out.doc = nullptr;
        out.samples.clear();
    }
    return out;
}

}  // namespace

ReportText ReadReportText(std::string_view text)
{
    ReportSource source(text);
    return Read(source);
}

ReportText ReadReport(std::istream& in)
{
    ReportSource source(in);
    return Read(source);
}

}  // namespace report
