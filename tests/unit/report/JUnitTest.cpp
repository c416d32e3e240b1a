// The JUnit writer against the XML library it stands in for: for every string
// a step's name or message could hold, hostile ones included, the document's
// bytes are the library's.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "report/JUnit.h"

namespace {

const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// The same document built and written by the library, as the program once did.
std::string LibraryXml(const report::JunitSuite& suite)
{
    xmlDoc* doc = xmlNewDoc(X("1.0"));
    xmlNode* root = xmlNewNode(nullptr, X("testsuite"));
    xmlDocSetRootElement(doc, root);
    int failures = 0, errors = 0;
    for (const report::JunitCase& test : suite.cases) {
        xmlNode* node = xmlNewChild(root, nullptr, X("testcase"), nullptr);
        xmlNewProp(node, X("name"), X(test.name));
        xmlNewProp(node, X("classname"), X(test.className));
        if (test.failure) {
            xmlNode* failure = xmlNewChild(node, nullptr, X("failure"), nullptr);
            xmlNewProp(failure, X("message"), X(*test.failure));
            xmlAddChild(failure, xmlNewText(X(*test.failure)));
            ++failures;
        }
        if (test.error) {
            xmlNewProp(xmlNewChild(node, nullptr, X("error"), nullptr), X("message"), X(*test.error));
            ++errors;
        }
    }
    xmlNewProp(root, X("name"), X(suite.name));
    xmlNewProp(root, X("tests"), X(std::to_string(suite.cases.size())));
    xmlNewProp(root, X("failures"), X(std::to_string(failures)));
    xmlNewProp(root, X("errors"), X(std::to_string(errors)));
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    std::string out(reinterpret_cast<const char*>(text), text ? static_cast<std::size_t>(size) : 0);
    xmlFree(text);
    xmlFreeDoc(doc);
    return out;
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
        const report::JunitSuite suite{text,
                                       {{text, "touchtest.check", std::nullopt, std::nullopt},
                                        {"failed", text, text, std::nullopt},
                                        {text, "touchtest.check", std::nullopt, text},
                                        {text, text, text, text}}};
        EXPECT_EQ(report::JunitXml(suite), LibraryXml(suite));
    }
}

TEST(JUnitTest, SuitesOfNoneOrOneCase)
{
    const std::vector<report::JunitSuite> suites = {
        {"touchtest check", {}},
        {"touchtest check", {{"line 1", "touchtest.check", std::nullopt, std::nullopt}}},
        {"touchtest check", {{"line 1", "touchtest.check", "line 1: the trace was too short", std::nullopt}}},
        {"touchtest check", {{"contacts", "touchtest.check", std::nullopt, "not reached: the check timed out"}}},
    };
    for (const report::JunitSuite& suite : suites) {
        SCOPED_TRACE(suite.cases.size());
        EXPECT_EQ(report::JunitXml(suite), LibraryXml(suite));
    }
}

TEST(JUnitTest, EscapesWhatTheQuotesAndLinesNeed)
{
    EXPECT_EQ(report::EscapeXmlAttribute("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;&quot;'&#13;&#10;&#9;z");
    EXPECT_EQ(report::EscapeXmlText("a&<>\"'\r\n\tz"), "a&amp;&lt;&gt;\"'&#13;\n\tz");
}

}  // namespace
