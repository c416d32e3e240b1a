// The JUnit XML file: one test suite of test cases, each passed, failed with a
// message or not reached. Written byte for byte as the XML libraries write
// such a document in UTF-8, indented by two spaces.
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
};

struct JunitSuite {
    std::string name;
    std::vector<JunitCase> cases;
};

// The document, with its XML declaration and a counting of the cases.
std::string JunitXml(const JunitSuite& suite);

// `text` as an attribute's value between double quotes: &, <, >, " and the
// line ends and tab as references. As in any C string, it ends at a NUL.
std::string EscapeXmlAttribute(std::string_view text);
// `text` as an element's text: &, <, > and the carriage return as references.
std::string EscapeXmlText(std::string_view text);

}  // namespace report
