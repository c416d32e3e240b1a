// What a check writes: the JUnit file, read back by an XML parser, and the
// report's steps, read back as JSON.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <nlohmann/json.hpp>

#include "check/Verdict.h"

using measure::Sample;

namespace {

measure::Screen Panel()
{
    return measure::Screen{1000, 800, 10, measure::PhysicalSize::FromMillimetres({250, 200}, 1000, 800)};
}

// A check with line 1 failed (3 mm off, three times), line 2 passed, and then aborted.
struct AbortedCheck {
    AbortedCheck()
    {
        const auto lines = pattern::ReferenceLines(1000, 800, 10);
        for (const int offset : {12, 12, 12, 0}) {
            const int index = check.Current() == 0 ? 0 : 1;
            const float x = static_cast<float>(lines[static_cast<std::size_t>(index)].position + offset);
            session.Down({0, 0}, true, "mouse", Sample{x, 20, t});
            for (int y = 24; y < 780; y += 4) {
                session.Move({0, 0}, Sample{x, float(y), t += 8});
            }
            session.Up({0, 0}, Sample{x, 780, t += 8});
            check.OnStroke(session.Strokes().size() - 1, session.Strokes().back());
        }
        check.Escape();
        check.Escape();
    }
    measure::Session session{Panel()};
    check::Check check{Panel(), {}, {5, 0}};
    double t = 0;
};

struct XmlFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

std::string Name(xmlNode* node)
{
    return reinterpret_cast<const char*>(node->name);
}

}  // namespace

TEST(JunitXml, OneCasePerStepWithTheFailedFiguresInTheMessage)
{
    AbortedCheck run;
    ASSERT_EQ(run.check.GetState(), check::State::Aborted);
    const std::string xml = check::JunitXml(run.check, run.session);
    std::unique_ptr<xmlDoc, XmlFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "junit.xml", nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(doc) << xml;
    xmlNode* suite = xmlDocGetRootElement(doc.get());
    ASSERT_EQ(Name(suite), "testsuite");
    EXPECT_EQ(Attribute(suite, "tests"), "21");
    EXPECT_EQ(Attribute(suite, "failures"), "1");
    EXPECT_EQ(Attribute(suite, "errors"), "19");  // not reached
    std::map<std::string, std::string> outcome;   // case name -> "pass", or its child's name and message
    for (xmlNode* test = suite->children; test; test = test->next) {
        if (test->type != XML_ELEMENT_NODE) {
            continue;
        }
        ASSERT_EQ(Name(test), "testcase");
        std::string what = "pass";
        for (xmlNode* child = test->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                what = Name(child) + ": " + Attribute(child, "message");
            }
        }
        outcome[Attribute(test, "name")] = what;
    }
    EXPECT_EQ(outcome.size(), 21u);
    // 3 mm off a 1 % band of 2 mm: outside the limit and outside the band.
    EXPECT_EQ(outcome["line 1"], "failure: line 1: accuracy 3 mm, limit 1 mm; line 1: band 0, limit at least 1");
    EXPECT_EQ(outcome["line 2"], "pass");
    EXPECT_EQ(outcome["hold"].rfind("error: ", 0), 0u);
    EXPECT_EQ(outcome["contacts"].rfind("error: ", 0), 0u);
}

TEST(JunitXml, LeavesOutTheContactsStepWhenTheCheckDoes)
{
    measure::Session session(Panel());
    check::Check check(Panel(), {}, {0, 0});
    const std::string xml = check::JunitXml(check, session);
    std::unique_ptr<xmlDoc, XmlFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "j", nullptr, 0));
    ASSERT_TRUE(doc);
    EXPECT_EQ(Attribute(xmlDocGetRootElement(doc.get()), "tests"), "20");
    EXPECT_EQ(xml.find("contacts"), std::string::npos);
}

TEST(CheckReport, StepsAndTheCountedTraceOfEachLine)
{
    AbortedCheck run;
    const report::ReportAdditions additions = check::CheckAdditions(run.check, run.session);
    const std::string text = report::ReportJson(run.session, report::NumberedScreen{}, {}, &additions);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["verdict"], "incomplete");
    const auto& steps = doc["steps"];
    ASSERT_EQ(steps.size(), 21u);
    EXPECT_EQ(steps[0]["name"], "line 1");
    EXPECT_EQ(steps[0]["verdict"], "fail");
    EXPECT_EQ(steps[0]["tries"], 3);
    EXPECT_EQ(steps[0]["stroke"], nlohmann::json::array({0, 1, 2}));
    EXPECT_EQ(steps[1]["verdict"], "pass");
    EXPECT_EQ(steps[2]["verdict"], "none");
    EXPECT_EQ(steps[20]["name"], "contacts");
    EXPECT_EQ(doc["lines"][0]["stroke"], 0);  // the best try, not the latest
    EXPECT_EQ(doc["lines"][1]["stroke"], 3);
    EXPECT_EQ(doc["check"]["state"], "aborted");

    check::Check skipping(Panel(), {}, {0, 0});
    const auto skipped = nlohmann::json::parse(check::CheckAdditions(skipping, run.session).members[1].second);
    EXPECT_EQ(skipped[20]["verdict"], "skipped");
}

TEST(CheckReport, SaysWhetherAMouseStoodInForAFinger)
{
    const measure::Screen screen{1000, 800, 10, measure::PhysicalSize{}};
    const measure::Session session(screen);
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        const check::Check check(screen, {}, {0, 0, allowed});
        const auto about = nlohmann::json::parse(check::CheckAdditions(check, session).members[0].second);
        EXPECT_EQ(about["input"], allowed ? "mouse allowed" : "touch");
    }
}

TEST(CheckReport, AnUnknownSizeIsSaidInTheSummaryAndTheReport)
{
    const measure::Screen unknown{1000, 800, 10, measure::PhysicalSize{}};
    measure::Session session(unknown);
    check::Check check(unknown, {}, {0, 0});
    const std::string summary = check::Summary(check, session);
    EXPECT_NE(summary.find("screen size unknown, judged at 96 pixels per inch"), std::string::npos) << summary;
    const auto about = nlohmann::json::parse(check::CheckAdditions(check, session).members[0].second);
    EXPECT_EQ(about["size_known"], false);
    EXPECT_EQ(check::Summary(AbortedCheck().check, AbortedCheck().session).find("unknown"), std::string::npos);
}
