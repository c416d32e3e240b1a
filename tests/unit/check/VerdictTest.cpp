// What a check writes: the JUnit file, read back by an XML parser, and the
// report's steps, read back as JSON.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "check/Verdict.h"

using measure::Sample;

namespace {

// 1000 x 800 px on 250 x 200 mm gives 0.25 mm per pixel both ways, so an offset of 12 px is 3 mm.
// The expected figures in these tests rest on that scale.
measure::Screen Panel()
{
    return measure::Screen{1000, 800, 10, measure::PhysicalSize::FromMillimetres({250, 200}, 1000, 800)};
}

// A trace down the line due (line 1, else line 2), `offset` pixels beside it,
// measured and handed to the check; `t` runs on.
void TraceLineDue(measure::Session& session, check::Check& check, int offset, double& t)
{
    // Width, height and the 10 must match Panel(), or the trace runs beside a different line from
    // the one the check judges.
    const auto lines = pattern::ReferenceLines(1000, 800, 10);
    const int index = check.Current() == 0 ? 0 : 1;
    const float x = static_cast<float>(lines[static_cast<std::size_t>(index)].position + offset);
    // The stroke runs from y 20 to y 780 in 4-pixel steps 8 ms apart. `t` is left at the time of
    // the Up, and the next trace starts from that same time.
    session.Down({0, 0}, true, "mouse", Sample{x, 20, t});
    for (int y = 24; y < 780; y += 4) {
        session.Move({0, 0}, Sample{x, float(y), t += 8});
    }
    session.Up({0, 0}, Sample{x, 780, t += 8});
    // Handed over after Up, so that the last stroke and its index are those of the trace just
    // made.
    check.OnStroke(session.Strokes().size() - 1, session.Strokes().back());
}

// A check with line 1 failed (3 mm off, three times), line 2 passed, and then aborted.
struct AbortedCheck {
    AbortedCheck()
    {
        for (const int offset : {12, 12, 12, 0}) {
            TraceLineDue(session, check, offset, t);
        }
        check.Escape();
        check.Escape();
    }
    measure::Session session{Panel()};
    // The 5 keeps the contacts step in the check; the tests that pass 0 there get it as skipped.
    check::Check check{Panel(), {}, {5, 0}};
    double t = 0;
};

// Deleter for the unique_ptr that owns a parsed document. xmlFreeDoc frees the whole tree, so the
// xmlNode pointers the helpers below return are borrowed and must not outlive that unique_ptr.
struct XmlFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A missing attribute reads as an empty string, the same as one that is present but empty.
std::string Attribute(xmlNode* node, const char* name)
{
    // xmlGetProp returns an allocated copy, so it is copied into `out` and then released with
    // xmlFree.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

std::string Name(xmlNode* node)
{
    return reinterpret_cast<const char*>(node->name);
}

// Skips text and comment nodes, such as the whitespace between elements. A null parent gives null,
// so a call can take the result of another that found nothing.
xmlNode* FirstElement(xmlNode* parent)
{
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            return child;
        }
    }
    return nullptr;
}

// Direct children in document order, without text nodes and without descending further. A null
// parent gives an empty vector.
std::vector<xmlNode*> Elements(xmlNode* parent)
{
    std::vector<xmlNode*> out;
    for (xmlNode* child = FirstElement(parent); child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            out.push_back(child);
        }
    }
    return out;
}

}  // namespace

TEST(JunitXml, OneCasePerStepWithTheFailedFiguresInTheMessage)
{
    AbortedCheck run;
    ASSERT_EQ(run.check.GetState(), check::State::Aborted);
    const std::string xml = check::JunitXml(run.check, run.session);
    // xmlReadMemory returns null for XML that is not well formed, which the assertion below turns
    // into a failure that prints the text. XML_PARSE_NONET keeps the parser off the network.
    std::unique_ptr<xmlDoc, XmlFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "junit.xml", nullptr, XML_PARSE_NONET));
    ASSERT_TRUE(doc) << xml;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_EQ(Name(root), "testsuites");
    xmlNode* suite = FirstElement(root);
    ASSERT_EQ(Name(suite), "testsuite");
    // 21 cases are one failure, one pass and 19 errors: a step the check did not reach counts as
    // an error, not as a failure or a skip.
    EXPECT_EQ(Attribute(suite, "tests"), "21");
    EXPECT_EQ(Attribute(suite, "failures"), "1");
    EXPECT_EQ(Attribute(suite, "errors"), "19");  // not reached
    std::map<std::string, std::string> outcome;   // case name -> "pass", or its child's name and message
    for (xmlNode* test = suite->children; test; test = test->next) {
        // The suite's properties element sits among the test cases and is passed over; any other
        // element that is not a testcase stops the test.
        if (test->type != XML_ELEMENT_NODE || Name(test) == "properties") {
            continue;
        }
        ASSERT_EQ(Name(test), "testcase");
        std::string what = "pass";
        // A case with no child element stays "pass". The child's element name tells failure, error
        // and skipped apart.
        for (xmlNode* child = test->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                what = Name(child) + ": " + Attribute(child, "message");
            }
        }
        outcome[Attribute(test, "name")] = what;
    }
    // Cases with the same name would overwrite each other in the map, so 21 entries also show that
    // the names are distinct.
    EXPECT_EQ(outcome.size(), 21u);
    // 3 mm off a 1 % band of 2 mm: outside the limit and outside the band.
    EXPECT_EQ(outcome["line 1"],
              "failure: line 1: accuracy 3 mm, limit 1 mm, 3.0 mm right of the line; line 1: band 0, limit at least 1");
    EXPECT_EQ(outcome["line 2"], "pass");
    // rfind with position 0 matches at the start of the string only, so this is a prefix test that
    // leaves the rest of the message open.
    EXPECT_EQ(outcome["hold"].rfind("error: ", 0), 0u);
    EXPECT_EQ(outcome["contacts"].rfind("error: ", 0), 0u);
}

// A check still running when its window ended says why in its summary and in
// each step it never reached.
TEST(JunitXml, AStepNotReachedSaysHowTheCheckEnded)
{
    // One way the window can end, with the start of the summary and the error message that should
    // follow from it.
    struct Case {
        report::EndState windowEnd;
        const char* summary;
        const char* error;
    };
    // The check in this test is still running, so even a window end of kComplete is told as an
    // aborted check.
    const Case cases[] = {
        {report::EndState::kComplete, "touchtest: check incomplete (aborted)", "not reached: the check was aborted"},
        {report::EndState::kInterrupted, "touchtest: check incomplete (interrupted)",
         "not reached: the check was interrupted"},
        {report::EndState::kDisplayLost, "touchtest: check incomplete (display lost)",
         "not reached: the display was lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(report::EndStateName(c.windowEnd));
        measure::Session session{Panel()};
        check::Check check{Panel(), {}, {5, 0}};
        double t = 0;
        TraceLineDue(session, check, 0, t);
        ASSERT_TRUE(check.Running());
        // Only the opening of the summary is compared, because the lines after it depend on the
        // steps.
        EXPECT_EQ(check::Summary(check, session, c.windowEnd).substr(0, std::string(c.summary).size()), c.summary);
        const std::string xml = check::JunitXml(check, session, c.windowEnd);
        // Searched in the raw text, so the message has to be the first attribute of the error
        // element.
        EXPECT_NE(xml.find(std::string("<error message=\"") + c.error + "\""), std::string::npos) << xml;
    }
}

TEST(JunitXml, TheContactsStepLeftOutIsASkippedCase)
{
    measure::Session session(Panel());
    // With 0 in place of 5 the contacts step is left out of the run but stays in the list: the
    // suite still counts 21 cases, the last of them marked skipped.
    check::Check check(Panel(), {}, {0, 0});
    const std::string xml = check::JunitXml(check, session);
    std::unique_ptr<xmlDoc, XmlFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "j", nullptr, 0));
    ASSERT_TRUE(doc);
    xmlNode* suite = FirstElement(xmlDocGetRootElement(doc.get()));
    EXPECT_EQ(Attribute(suite, "tests"), "21");
    EXPECT_EQ(Attribute(suite, "skipped"), "1");
    const std::vector<xmlNode*> cases = Elements(suite);
    ASSERT_FALSE(cases.empty());
    EXPECT_EQ(Attribute(cases.back(), "name"), "contacts");
    ASSERT_TRUE(FirstElement(cases.back()));
    EXPECT_EQ(Name(FirstElement(cases.back())), "skipped");
}

// A check run on a clock of its own: line 1 passed after 2 s, line 2 failed
// after 3 more, then aborted at 7 s with an id, times and a host to name.
TEST(JunitXml, EveryElementAndAttributeACiSystemReads)
{
    // The fourth argument starts the check's clock at 1000 ms. The samples' own time `t` starts at
    // 0 and does not enter the durations expected below.
    measure::Session session{Panel()};
    check::Check check{Panel(), {}, {5, 0}, 1000.0};
    double t = 0;
    for (const int offset : {0, 12, 12, 12}) {
        check.SetClock(check.Current() == 0 ? 3000.0 : 6000.0);
        TraceLineDue(session, check, offset, t);
    }
    check.SetClock(8000.0);
    check.Abort();
    check::JunitAbout about;
    // The two bytes are a UTF-8 e with an acute accent, so the id also tests that text beyond
    // ASCII comes through the XML unchanged.
    about.origin.id = "SN-42 \xc3\xa9";
    // The offset has a half hour in it. The suite's timestamp leaves the offset off, and the
    // timezone property carries it as -03:30.
    about.origin.started = "2026-12-30T18:05:12-03:30";
    about.origin.host = "station-7";
    about.screen = check::ScreenProperty(2, "HDMI-1");
    const std::string xml = check::JunitXml(check, session, report::EndState::kComplete, about);
    std::unique_ptr<xmlDoc, XmlFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "j", nullptr, 0));
    ASSERT_TRUE(doc) << xml;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    ASSERT_EQ(Name(root), "testsuites");
    ASSERT_EQ(Elements(root).size(), 1u);
    xmlNode* suite = FirstElement(root);
    ASSERT_EQ(Name(suite), "testsuite");
    const std::map<std::string, std::string> want = {{"name", "touchtest check SN-42 \xc3\xa9"},
                                                     {"tests", "21"},
                                                     {"failures", "1"},
                                                     {"errors", "19"},
                                                     {"skipped", "0"},
                                                     {"time", "7.000"},
                                                     {"timestamp", "2026-12-30T18:05:12"},
                                                     {"hostname", "station-7"},
                                                     {"id", "0"},
                                                     {"package", "touchtest"}};
    for (const auto& [name, value] : want) {
        EXPECT_EQ(Attribute(suite, name.c_str()), value) << name;
        // These four attributes are looked for on the suite alone; the others must stand on the
        // root with the same values.
        if (name != "timestamp" && name != "hostname" && name != "id" && name != "package") {
            EXPECT_EQ(Attribute(root, name.c_str()), value) << "testsuites " << name;
        }
    }
    const std::vector<xmlNode*> children = Elements(suite);
    // The properties element and 21 test cases.
    ASSERT_EQ(children.size(), 22u);
    ASSERT_EQ(Name(children[0]), "properties");  // first in the suite
    std::map<std::string, std::string> properties;
    for (xmlNode* property : Elements(children[0])) {
        EXPECT_EQ(Name(property), "property");
        properties[Attribute(property, "name")] = Attribute(property, "value");
    }
    const std::map<std::string, std::string> wantProperties = {
        {"id", "SN-42 \xc3\xa9"}, {"screen", "2 (HDMI-1)"}, {"panel_size_mm", "250x200"}, {"panel_size_known", "true"},
        {"input", "touch"},       {"timezone", "-03:30"},   {"limit.accuracy", "1"},      {"limit.accuracy_edge", "2"},
        {"limit.linearity", "1"}, {"limit.jitter", "0.5"},  {"limit.jitter_edge", "1"},   {"limit.report_rate", "60"},
        {"limit.band", "1"}};
    // Whole maps are compared, so a property that is added, dropped or renamed in the output has
    // to be changed here too.
    EXPECT_EQ(properties, wantProperties);
    // Each step from when it was due to its verdict; the one aborted to the check's end; the rest not reached.
    const std::vector<std::pair<std::string, std::string>> wantCases = {
        {"line 1", "2.000"}, {"line 2", "3.000"}, {"line 3", "2.000"}, {"line 4", "0.000"}};
    for (std::size_t i = 0; i < wantCases.size(); ++i) {
        // Shifted by one, since children[0] is the properties element.
        xmlNode* test = children[i + 1];
        EXPECT_EQ(Name(test), "testcase");
        EXPECT_EQ(Attribute(test, "name"), wantCases[i].first);
        EXPECT_EQ(Attribute(test, "classname"), "touchtest.check");
        EXPECT_EQ(Attribute(test, "time"), wantCases[i].second) << wantCases[i].first;
    }
    // A passed case has no child element at all.
    EXPECT_EQ(FirstElement(children[1]), nullptr);
    EXPECT_EQ(Name(FirstElement(children[2])), "failure");
    EXPECT_EQ(Name(FirstElement(children[3])), "error");
    EXPECT_EQ(Attribute(FirstElement(children[3]), "message"), "not reached: the check was aborted");
}

TEST(CheckReport, StepsAndTheCountedTraceOfEachLine)
{
    AbortedCheck run;
    // `additions` is passed to ReportJson by address below, so it stays a named object for the
    // length of that call.
    const report::ReportAdditions additions = check::CheckAdditions(run.check, run.session);
    const std::string text = report::ReportJson(run.session, report::NumberedScreen{}, {}, &additions);
    // Exceptions are switched off, so text that does not parse comes back as a discarded value for
    // the assertion to catch.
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
    // Its clock never moved: every step reached began and ended at 0 s, the rest neither.
    EXPECT_EQ(steps[0]["started_s"], 0.0);
    EXPECT_EQ(steps[1]["ended_s"], 0.0);
    EXPECT_EQ(steps[2]["started_s"], 0.0);
    EXPECT_EQ(steps[2]["ended_s"], nullptr);
    EXPECT_EQ(steps[3]["started_s"], nullptr);
    EXPECT_EQ(doc["check"]["ended_s"], 0.0);

    check::Check skipping(Panel(), {}, {0, 0});
    // The additions' members are reached by position: 0 is the object about the check, 1 the array
    // of steps.
    const auto skipped = nlohmann::json::parse(check::CheckAdditions(skipping, run.session).members[1].second);
    EXPECT_EQ(skipped[20]["verdict"], "skipped");
}

TEST(CheckReport, SaysWhetherAMouseStoodInForAFinger)
{
    const measure::Screen screen{1000, 800, 10, measure::PhysicalSize{}};
    const measure::Session session(screen);
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        // The third value of the config is what lets a mouse stand in for a finger. The session
        // needs no strokes, since the input field follows from the config.
        const check::Check check(screen, {}, {0, 0, allowed});
        const auto about = nlohmann::json::parse(check::CheckAdditions(check, session).members[0].second);
        EXPECT_EQ(about["input"], allowed ? "mouse allowed" : "touch");
    }
}

TEST(CheckReport, AnUnknownSizeIsSaidInTheSummaryAndTheReport)
{
    // An empty PhysicalSize stands for a size that is not known; the pixel values are the same as
    // in Panel().
    const measure::Screen unknown{1000, 800, 10, measure::PhysicalSize{}};
    measure::Session session(unknown);
    check::Check check(unknown, {}, {0, 0});
    const std::string summary = check::Summary(check, session);
    EXPECT_NE(summary.find("screen size unknown, judged at 96 pixels per inch"), std::string::npos) << summary;
    const auto about = nlohmann::json::parse(check::CheckAdditions(check, session).members[0].second);
    EXPECT_EQ(about["size_known"], false);
    // The check and the session come from two separate temporaries, which works because both are
    // fed the same strokes. Panel() gives a size, so the note must not appear here.
    EXPECT_EQ(check::Summary(AbortedCheck().check, AbortedCheck().session).find("unknown"), std::string::npos);
}

// A failed rate is shown with two decimals, so that 59.96 Hz never reads as
// the 60 Hz it failed; millimetres keep three significant digits.
TEST(FailedFigure, ARateShowsTwoDecimalsAndMillimetresThreeDigits)
{
    // At three significant digits 59.96 would round to 60.0, which is why the unit picks the
    // format. The blank unit follows the millimetre rule.
    struct Case {
        double value;
        const char* unit;
        const char* shown;
    };
    const Case cases[] = {
        {59.96, "Hz", "59.96"}, {59.999, "Hz", "60.00"}, {125, "Hz", "125.00"},
        {2.4, "mm", "2.4"},     {1.23456, "mm", "1.23"}, {0.5, "", "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        check::FailedFigure figure;
        figure.value = c.value;
        figure.unit = c.unit;
        EXPECT_EQ(check::FigureValueText(figure), c.shown);
    }
}
