/*
 * Builds a JUnit XML document as one string, appended to piece by piece from the top down. The
 * cases are counted first, since both opening tags carry the totals; then come the properties and
 * the cases in their given order. The values of the elements' attributes go through one helper
 * that escapes them, so its callers hand over raw text, while element and attribute names are
 * written as they are.
 */
#include "report/JUnit.h"

#include <cstdio>

namespace report {

namespace {

// Bytes other than these go out as they stand, control characters and bytes
// that are not UTF-8 included, as the libraries leave them.
std::string Escape(std::string_view text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\0': return out;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A parser turns a raw carriage return into a line feed, even in element text, so it is a
        // reference in both modes.
        case '\r': out += "&#13;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        // Parsers turn a raw line feed or tab inside an attribute into a space; in element text
        // both survive, so there they stay as they are.
        case '\n': out += attribute ? "&#10;" : "\n"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        default: out += c; break;
        }
    }
    return out;
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += EscapeXmlAttribute(value);
    out += '"';
}

void AppendCase(std::string& out, const JunitCase& test)
{
    out += "    <testcase";
    AppendAttribute(out, "name", test.name);
    AppendAttribute(out, "classname", test.className);
    if (test.seconds) {
        AppendAttribute(out, "time", JunitSeconds(*test.seconds));
    }
    // A case with none of the three marks has passed and closes itself. The marks are tested
    // independently below, so a case holding several gets an element for each.
    if (!test.failure && !test.error && !test.skipped) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (test.failure) {
        out += "      <failure";
        AppendAttribute(out, "message", *test.failure);
        out += '>' + EscapeXmlText(*test.failure) + "</failure>\n";
    }
    if (test.error) {
        out += "      <error";
        AppendAttribute(out, "message", *test.error);
        out += "/>\n";
    }
    if (test.skipped) {
        out += "      <skipped/>\n";
    }
    out += "    </testcase>\n";
}

struct Counts {
    std::size_t tests = 0, failures = 0, errors = 0, skipped = 0;
};

// Marks are tallied independently, as AppendCase writes them: one case with both a failure and an
// error adds 1 to tests, failures and errors alike, so the sums can exceed the number of tests.
Counts CountCases(const JunitSuite& suite)
{
    Counts counts;
    for (const JunitCase& test : suite.cases) {
        ++counts.tests;
        counts.failures += test.failure ? 1 : 0;
        counts.errors += test.error ? 1 : 0;
        counts.skipped += test.skipped ? 1 : 0;
    }
    return counts;
}

// The attributes the root and the suite share.
void AppendCounts(std::string& out, const JunitSuite& suite, const Counts& counts)
{
    AppendAttribute(out, "name", suite.name);
    AppendAttribute(out, "tests", std::to_string(counts.tests));
    AppendAttribute(out, "failures", std::to_string(counts.failures));
    AppendAttribute(out, "errors", std::to_string(counts.errors));
    AppendAttribute(out, "skipped", std::to_string(counts.skipped));
    if (suite.seconds) {
        AppendAttribute(out, "time", JunitSeconds(*suite.seconds));
    }
}

void AppendProperties(std::string& out, const std::vector<JunitProperty>& properties)
{
    if (properties.empty()) {
        return;
    }
    out += "    <properties>\n";
    for (const JunitProperty& property : properties) {
        out += "      <property";
        AppendAttribute(out, "name", property.name);
        AppendAttribute(out, "value", property.value);
        out += "/>\n";
    }
    out += "    </properties>\n";
}

}  // namespace

std::string EscapeXmlAttribute(std::string_view text)
{
    return Escape(text, true);
}

std::string EscapeXmlText(std::string_view text)
{
    return Escape(text, false);
}

std::string JunitSeconds(double seconds)
{
    char text[32];
    // A negative time is written as zero, so -0.2 gives "0.000", while 1.2346 is rounded to
    // "1.235".
    std::snprintf(text, sizeof text, "%.3f", seconds < 0 ? 0.0 : seconds);
    return text;
}

std::string JunitXml(const JunitSuite& suite)
{
    const Counts counts = CountCases(suite);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites";
    AppendCounts(out, suite, counts);
    out += ">\n  <testsuite";
    AppendCounts(out, suite, counts);
    if (!suite.timestamp.empty()) {
        AppendAttribute(out, "timestamp", suite.timestamp);
    }
    if (!suite.hostname.empty()) {
        AppendAttribute(out, "hostname", suite.hostname);
    }
    // The one suite of the file, numbered as a root of several requires.
    AppendAttribute(out, "id", "0");
    AppendAttribute(out, "package", "touchtest");
    // With no cases and no properties the suite has no children, so its tag closes itself and only
    // the root needs an end tag.
    if (suite.cases.empty() && suite.properties.empty()) {
        return out + "/>\n</testsuites>\n";
    }
    out += ">\n";
    AppendProperties(out, suite.properties);
    for (const JunitCase& test : suite.cases) {
        AppendCase(out, test);
    }
    return out + "  </testsuite>\n</testsuites>\n";
}

}  // namespace report
