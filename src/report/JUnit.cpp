#include "report/JUnit.h"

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
        case '\r': out += "&#13;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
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
    out += "  <testcase";
    AppendAttribute(out, "name", test.name);
    AppendAttribute(out, "classname", test.className);
    if (!test.failure && !test.error) {
        out += "/>\n";
        return;
    }
    out += ">\n";
    if (test.failure) {
        out += "    <failure";
        AppendAttribute(out, "message", *test.failure);
        out += '>' + EscapeXmlText(*test.failure) + "</failure>\n";
    }
    if (test.error) {
        out += "    <error";
        AppendAttribute(out, "message", *test.error);
        out += "/>\n";
    }
    out += "  </testcase>\n";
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

std::string JunitXml(const JunitSuite& suite)
{
    int failures = 0, errors = 0;
    for (const JunitCase& test : suite.cases) {
        failures += test.failure ? 1 : 0;
        errors += test.error ? 1 : 0;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite";
    AppendAttribute(out, "name", suite.name);
    AppendAttribute(out, "tests", std::to_string(suite.cases.size()));
    AppendAttribute(out, "failures", std::to_string(failures));
    AppendAttribute(out, "errors", std::to_string(errors));
    if (suite.cases.empty()) {
        return out + "/>\n";
    }
    out += ">\n";
    for (const JunitCase& test : suite.cases) {
        AppendCase(out, test);
    }
    return out + "</testsuite>\n";
}

}  // namespace report
