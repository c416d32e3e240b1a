// The JUnit XML file as CI systems read it: a test suites root holding one
// test suite, its properties first, then test cases, each passed, failed with
// a message, not reached (an error) or left out (skipped). Written byte for
// byte as the XML libraries write such a document in UTF-8, indented by two
// spaces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct JunitCase {
    std::string name;
    std::string className;
    std::optional<std::string> failure;  // the message, as attribute and text
    std::optional<std::string> error;    // the message, as attribute only
    bool skipped = false;                // left out: an empty <skipped/>
    std::optional<double> seconds;       // the case's time; none leaves the attribute out
};

struct JunitProperty {
    std::string name;
    std::string value;
};

struct JunitSuite {
    std::string name;
    std::vector<JunitCase> cases;
    std::optional<double> seconds;          // the suite's time
    std::string timestamp;                  // "YYYY-MM-DDTHH:MM:SS", local; empty leaves it out
    std::string hostname;                   // empty leaves it out
    std::vector<JunitProperty> properties;  // none leaves <properties> out
};

// Seconds as a time attribute: a decimal to the millisecond ("12.034").
std::string JunitSeconds(double seconds);

// The document, with its XML declaration and a counting of the cases, on the
// root and on the suite.
std::string JunitXml(const JunitSuite& suite);

// `text` as an attribute's value between double quotes: &, <, >, " and the
// line ends and tab as references. As in any C string, it ends at a NUL.
std::string EscapeXmlAttribute(std::string_view text);
// `text` as an element's text: &, <, > and the carriage return as references.
std::string EscapeXmlText(std::string_view text);

}  // namespace report
