// The JUnit writer against the XML library it stands in for: for every string
// a step's name or message could hold, hostile ones included, the document's
// bytes are the library's.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

#include "report/JUnit.h"
#include "tests/unit/report/JUnitCases.h"

namespace {

using namespace testing_support;

// The pointer is into the string given, so it is good only while that string lives. A temporary
// such as std::to_string's result lasts to the end of the full expression, and by then the library
// has copied the text. The library reads up to the first NUL, so "before\0after" goes in as
// "before".
const xmlChar* X(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Puts the totals on a node; the root and the suite both get them. Attributes are written in the
// order they are added, and the documents are compared byte by byte, so this order must be the
// writer's.
void Counts(xmlNode* node, const report::JunitSuite& suite)
{
    int failures = 0, errors = 0, skipped = 0;
    for (const report::JunitCase& test : suite.cases) {
        // What counts is whether a message is there, not whether it has text: an empty failure is
        // still a failure. A case with both a failure and an error counts in both, so HostileSuite
        // gives 5 tests, 2 failures, 2 errors and 1 skipped.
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

// The children are not exclusive: a case can hold a failure and an error, written in that order,
// with the skipped mark last.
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
        // The message goes in twice, as an attribute and as text, since the two are escaped
        // differently. The text is a node of its own because content handed to xmlNewChild is read
        // for entity references, and a raw & in a message must come out escaped.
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
    // An empty timestamp or host name leaves its attribute out, as happens for the first hostile
    // string, which is empty.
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
    // The last argument asks for indentation, so the line breaks and spaces between elements are
    // compared too.
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    std::string out(reinterpret_cast<const char*>(text), text ? static_cast<std::size_t>(size) : 0);
    // The dumped text is the caller's to free, apart from the document, which frees its whole tree
    // of nodes.
    xmlFree(text);
    xmlFreeDoc(doc);
    return out;
}

TEST(JUnitTest, DocumentsAreTheLibrarysBytes)
{
    // Strings and digests are paired by position, so a string added to kHostile needs its digest
    // at the same place in kHostileDigests.
    for (std::size_t i = 0; i < kHostile.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(kHostile[i].substr(0, 60)));
        const report::JunitSuite suite = HostileSuite(kHostile[i]);
        const std::string library = LibraryXml(suite);
        EXPECT_EQ(report::JunitXml(suite), library);
        // The digests the Windows build's writer is held to are the library's.
        EXPECT_EQ(Fnv1a(library), kHostileDigests[i]) << std::hex << Fnv1a(library);
    }
}

TEST(JUnitTest, SuitesOfNoneOrOneCase)
{
    // HostileSuite has five cases, a time and properties whatever its text, so these suites cover
    // what it cannot: no cases, no suite time and no properties. The last case's 0.0 seconds is a
    // known time and must still be written.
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

}  // namespace
