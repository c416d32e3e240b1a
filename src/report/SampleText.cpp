/*
 * Reads samples straight from text into doubles as long as each is written in the one plain form,
 * and reports how much text it consumed. A sample is built from three numbers, and a run of
 * samples is handed on one by one; at the first doubt each level returns 0 or stops, leaving the
 * text from there for the parser.
 */
#include "report/SampleText.h"

#include <charconv>
#include <cstdint>

namespace report {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Integers of up to this many digits are exact as doubles, however the parser
// holds them (signed or not).
constexpr std::size_t kPlainDigits = 15;

// A number at `at` in JSON's form without an exponent, -?(0|[1-9][0-9]*)(.[0-9]+)?,
// followed by something in `text`; the place after it, or 0.
std::size_t PlainNumber(std::string_view text, std::size_t at, double& value)
{
    std::size_t p = at;
    if (p < text.size() && text[p] == '-') {
        ++p;
    }
    const std::size_t digits = p;
    // A leading 0 ends the whole part: in "01" the 1 is left over, and the caller, wanting a comma
    // or bracket there, turns the sample down.
    if (p < text.size() && text[p] == '0') {
        ++p;
    } else {
        while (p < text.size() && IsDigit(text[p])) {
            ++p;
        }
    }
    if (p == digits || p - digits > kPlainDigits) {
        return 0;
    }
    bool fraction = false;
    if (p < text.size() && text[p] == '.') {
        const std::size_t first = ++p;
        while (p < text.size() && IsDigit(text[p])) {
            ++p;
        }
        if (p == first) {
            return 0;
        }
        fraction = true;
    }
    // A number that reaches the end of the text may go on in the next chunk: "12" could be the
    // start of "123".
    if (p >= text.size() || text[p] == 'e' || text[p] == 'E') {
        return 0;
    }
    const char* begin = text.data() + at;
    const char* end = text.data() + p;
    if (fraction) {
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        return ec == std::errc() && ptr == end ? p : 0;
    }
    std::int64_t whole = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, whole);
    // Going through an integer makes "-0" plain 0, not the negative zero a double would hold.
    value = static_cast<double>(whole);
    return ec == std::errc() && ptr == end ? p : 0;
}

}  // namespace

std::size_t PlainSample(std::string_view text, SampleNumbers& out)
{
    if (text.empty() || text[0] != '[') {
        return 0;
    }
    double* const numbers[] = {&out.t, &out.x, &out.y};
    std::size_t p = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        p = PlainNumber(text, p, *numbers[i]);
        if (p == 0 || text[p] != (i < 2 ? ',' : ']')) {
            return 0;
        }
        ++p;
    }
    // Something must follow the sample, which also lets the caller read the character after it
    // without a bounds check.
    return p < text.size() ? p : 0;
}

PlainSamples TakePlainSamples(std::string_view text, bool opened, const std::function<bool(const SampleNumbers&)>& add)
{
    PlainSamples taken;
    for (bool last = false; !last;) {
        const std::size_t start = taken.length + (opened ? 0 : 1);
        if (!opened && (start > text.size() || text[taken.length] != ',')) {
            break;
        }
        SampleNumbers sample;
        const std::size_t length = PlainSample(text.substr(start), sample);
        const std::size_t after = start + length;
        if (length == 0) {
            break;
        }
        last = text[after] == ']';
        // Once the comma is taken the parser still stands as if just after "[", so a sample must
        // visibly follow; otherwise it could read "[1,2,3],]" as properly closed.
        const bool more = text[after] == ',' && (!opened || (after + 1 < text.size() && text[after + 1] == '['));
        if (!last && !more) {
            break;
        }
        if (!add(sample)) {
            taken.refused = true;
            break;
        }
        // Opened, "[1,2,3],[4,5,6]]" takes 8 characters, then 15, and stops before the last
        // bracket; not opened, ",[1,2,3]]" takes 8.
        taken.length = opened && more ? after + 1 : after;
    }
    return taken;
}

}  // namespace report
