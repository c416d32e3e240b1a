// The JUnit writer against the XML library it stands in for: for every string
// a step's name or message could hold, hostile ones included, the document's
// bytes are the library's.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

#include "report/JUnit.h"

namespace {

const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

void Counts(xmlNode* node, const report::JunitSuite& suite)
{
    int failures = 0, errors = 0, skipped = 0;
    for (const report::JunitCase& test : suite.cases) {
        failures += test.failure ? 1 : 0;
        errors += test.error ? 1 : 0;
        skipped += test.skipped ? 1 : 0;
    }
    xmlNewProp(node, X("name"), X(suite.name));
    xmlNewProp(node, X("tests"), X(std::to_string(suite.cases.size())));
    xmlNewProp(node, X("failures"), X(std::to_string(failures)));
    xmlNewProp(node, X("errors"), X(std::to_string(errors)));
    xmlNewProp(node, X("skipped"), X(std::to_string(skipped)));
    if (suite.seconds) {
        xmlNewProp(node, X("time"), X(report::JunitSeconds(*suite.seconds)));
    }
}

void AddCase(xmlNode* suite, const report::JunitCase& test)
{
    xmlNode* node = xmlNewChild(suite, nullptr, X("testcase"), nullptr);
    xmlNewProp(node, X("name"), X(test.name));
    xmlNewProp(node, X("classname"), X(test.className));
    if (test.seconds) {
        xmlNewProp(node, X("time"), X(report::JunitSeconds(*test.seconds)));
    }
    if (test.failure) {
        xmlNode* failure = xmlNewChild(node, nullptr, X("failure"), nullptr);
        xmlNewProp(failure, X("message"), X(*test.failure));
        xmlAddChild(failure, xmlNewText(X(*test.failure)));
    }
    if (test.error) {
        xmlNewProp(xmlNewChild(node, nullptr, X("error"), nullptr), X("message"), X(*test.error));
    }
    if (test.skipped) {
        xmlNewChild(node, nullptr, X("skipped"), nullptr);
    }
}

// The same document built and written by the library, as the program once did.
std::string LibraryXml(const report::JunitSuite& suite)
{
    xmlDoc* doc = xmlNewDoc(X("1.0"));
    xmlNode* root = xmlNewNode(nullptr, X("testsuites"));
    xmlDocSetRootElement(doc, root);
    Counts(root, suite);
    xmlNode* node = xmlNewChild(root, nullptr, X("testsuite"), nullptr);
    Counts(node, suite);
    if (!suite.timestamp.empty()) {
        xmlNewProp(node, X("timestamp"), X(suite.timestamp));
    }
    if (!suite.hostname.empty()) {
        xmlNewProp(node, X("hostname"), X(suite.hostname));
    }
    xmlNewProp(node, X("id"), X("0"));
    xmlNewProp(node, X("package"), X("touchtest"));
    if (!suite.properties.empty()) {
        xmlNode* properties = xmlNewChild(node, nullptr, X("properties"), nullptr);
        for (const report::JunitProperty& property : suite.properties) {
            xmlNode* one = xmlNewChild(properties, nullptr, X("property"), nullptr);
            xmlNewProp(one, X("name"), X(property.name));
            xmlNewProp(one, X("value"), X(property.value));
        }
    }
    for (const report::JunitCase& test : suite.cases) {
        AddCase(node, test);
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    std::string out(reinterpret_cast<const char*>(text), text ? static_cast<std::size_t>(size) : 0);
    xmlFree(text);
    xmlFreeDoc(doc);
    return out;
}

report::JunitCase Case(const std::string& name, const std::string& className,
                       std::optional<std::string> failure = std::nullopt,
                       std::optional<std::string> error = std::nullopt, bool skipped = false,
                       std::optional<double> seconds = std::nullopt)
{
    report::JunitCase test;
    test.name = name;
    test.className = className;
    test.failure = std::move(failure);
    test.error = std::move(error);
    test.skipped = skipped;
    test.seconds = seconds;
    return test;
}

report::JunitSuite Suite(const std::string& name, std::vector<report::JunitCase> cases)
{
    report::JunitSuite suite;
    suite.name = name;
    suite.cases = std::move(cases);
    return suite;
}

const std::vector<std::string> kHostile = {
    "",
    "line 3: accuracy 3.12 mm, limit 1 mm",
    "a&b<c>d\"e'f",
    "&amp; &#10; <![CDATA[x]]> ]]>",
    "cr\rlf\ntab\tcrlf\r\n",
    std::string("\x01\x02\x08\x0b\x0c\x1b\x1f\x7f", 8),
    "\xc2\x80\xc2\x9f",                                 // C1 controls
    "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",  // two, three and four bytes
    "\xef\xbb\xbf\xef\xbf\xbe\xef\xbf\xbf",             // BOM, U+FFFE, U+FFFF
    "bad\xff\xfe x \x80 \xbf",                          // bytes no UTF-8 holds
    "cut \xc3",                                         // a sequence cut short
    "\xed\xa0\x80 surrogate, \xc0\xaf overlong, \xf4\x90\x80\x80 past U+10FFFF",
    std::string("before\0after", 12),  // a C string ends at the NUL
    std::string(5000, '<') + std::string(5000, '\xe9'),
};

TEST(JUnitTest, DocumentsAreTheLibrarysBytes)
{
    for (const std::string& text : kHostile) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 60)));
        report::JunitSuite suite = Suite(text, {Case(text, "touchtest.check"), Case("failed", text, text),
                                                Case(text, "touchtest.check", std::nullopt, text),
                                                Case(text, text, text, text), Case(text, text, {}, {}, true, 1.5)});
        suite.seconds = 12.25;
        suite.timestamp = text;
        suite.hostname = text;
        suite.properties = {{text, text}, {"id", text}};
        EXPECT_EQ(report::JunitXml(suite), LibraryXml(suite));
    }
}

TEST(JUnitTest, SuitesOfNoneOrOneCase)
{
    const std::vector<report::JunitSuite> suites = {
        Suite("touchtest check", {}),
        Suite("touchtest check", {Case("line 1", "touchtest.check")}),
        Suite("touchtest check", {Case("line 1", "touchtest.check", "line 1: the trace was too short")}),
        Suite("touchtest check",
              {Case("contacts", "touchtest.check", std::nullopt, "not reached: the check timed out")}),
        Suite("touchtest check", {Case("contacts", "touchtest.check", std::nullopt, std::nullopt, true, 0.0)}),
    };
    for (const report::JunitSuite& suite : suites) {
        SCOPED_TRACE(suite.cases.size());
        EXPECT_EQ(report::JunitXml(suite), LibraryXml(suite));
    }
}

TEST(JUnitTest, TimesAreDecimalSecondsToTheMillisecond)
{
    EXPECT_EQ(report::JunitSeconds(0), "0.000");
    EXPECT_EQ(report::JunitSeconds(12.0344), "12.034");
    EXPECT_EQ(report::JunitSeconds(1.5), "1.500");
    EXPECT_EQ(report::JunitSeconds(86400), "86400.000");
    EXPECT_EQ(report::JunitSeconds(-0.002), "0.000");  // a clock set back never gives a negative time
}

TEST(JUnitTest, EscapesWhatTheQuotesAndLinesNeed)
{
    EXPECT_EQ(report::EscapeXmlAttribute("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;&quot;'&#13;&#10;&#9;z");
    EXPECT_EQ(report::EscapeXmlText("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;\"'&#13;\n\tz");
}

}  // namespace
