#include "report/ReportReader.h"

namespace report {

namespace {

using json = nlohmann::json;

// Builds the document as the library's own reader does, but takes each
// stroke's samples aside.
class ReportSax : public nlohmann::json_sax<json> {
public:
    explicit ReportSax(ReportText& out) : m_out(out) {}

    bool null() override { return Value(nullptr); }
    bool boolean(bool value) override { return Value(value); }
    bool number_integer(number_integer_t value) override { return Number(static_cast<double>(value), value); }
    bool number_unsigned(number_unsigned_t value) override { return Number(static_cast<double>(value), value); }
    bool number_float(number_float_t value, const string_t&) override { return Number(value, value); }
    bool string(string_t& value) override { return Value(value); }
    bool binary(binary_t&) override { return Fail("binary values"); }
    bool key(string_t& value) override
    {
        m_key = value;
        return true;
    }
    bool start_object(std::size_t) override;
    bool end_object() override { return End(); }
    bool start_array(std::size_t) override;
    bool end_array() override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        if (m_out.problem.empty()) {
            m_out.problem = "not JSON, or cut short";
        }
        return false;
    }

private:
    bool Fail(const std::string& problem)
    {
        m_out.problem = problem;
        return false;
    }
    json& Place(json value);
    template <typename T>
    bool Value(T&& value)
    {
        if (m_samplesDepth) {
            return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
        }
        Place(json(std::forward<T>(value)));
        return true;
    }
    template <typename T>
    bool Number(double number, T value)
    {
        if (!m_samplesDepth) {
            Place(json(value));
            return true;
        }
        if (m_depth != m_samplesDepth + 1 || m_have >= 3) {
            return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
        }
        m_triple[m_have++] = number;
        return true;
    }
    bool End()
    {
        --m_depth;
        m_stack.pop_back();
        return true;
    }

    ReportText& m_out;
    std::vector<json*> m_stack;
    std::string m_key;
    int m_depth = 0;
    bool m_inStrokes = false;  // inside the top level's "strokes" array
    int m_samplesDepth = 0;    // the depth of the samples array being read, 0 outside one
    double m_triple[3] = {};
    int m_have = 0;
    std::size_t m_sampleCount = 0;
};

json& ReportSax::Place(json value)
{
    if (m_stack.empty()) {
        m_out.doc = std::move(value);
        return m_out.doc;
    }
    json& parent = *m_stack.back();
    if (parent.is_array()) {
        parent.push_back(std::move(value));
        return parent.back();
    }
    json& slot = parent[m_key];
    slot = std::move(value);
    return slot;
}

bool ReportSax::start_object(std::size_t)
{
    if (m_samplesDepth) {
        return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
    }
    ++m_depth;
    if (m_inStrokes && m_depth == 3) {
        if (m_out.samples.size() >= kReplayMaxStrokes) {
            return Fail("more than " + std::to_string(kReplayMaxStrokes) + " strokes");
        }
        m_out.samples.emplace_back();
    }
    m_stack.push_back(&Place(json::object()));
    return true;
}

bool ReportSax::start_array(std::size_t)
{
    ++m_depth;
    if (m_samplesDepth) {
        if (m_depth != m_samplesDepth + 1) {
            return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
        }
        m_have = 0;
        return true;
    }
    if (m_depth == 2 && m_key == "strokes") {
        m_inStrokes = true;
    } else if (m_inStrokes && m_depth == 4 && m_key == "samples") {
        m_samplesDepth = m_depth;
        Place(nullptr);
        return true;
    }
    m_stack.push_back(&Place(json::array()));
    return true;
}

bool ReportSax::end_array()
{
    if (m_samplesDepth && m_depth == m_samplesDepth + 1) {
        --m_depth;
        if (m_have != 3) {
            return Fail("stroke " + std::to_string(m_out.samples.size() - 1) + ": a sample is not [t_ms, x, y]");
        }
        if (++m_sampleCount > kReplayMaxSamples) {
            return Fail("more than " + std::to_string(kReplayMaxSamples) + " samples");
        }
        m_out.samples.back().push_back(
            measure::Sample{static_cast<float>(m_triple[1]), static_cast<float>(m_triple[2]), m_triple[0]});
        return true;
    }
    if (m_samplesDepth && m_depth == m_samplesDepth) {
        --m_depth;
        m_samplesDepth = 0;
        return true;
    }
    if (m_inStrokes && m_depth == 2) {
        m_inStrokes = false;
    }
    return End();
}

}  // namespace

ReportText ReadReportText(const std::string& text)
{
    ReportText out;
    ReportSax sax(out);
    if (!json::sax_parse(text, &sax) && out.problem.empty()) {
        out.problem = "not JSON, or cut short";
    }
    return out;
}

}  // namespace report
