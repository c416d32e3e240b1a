// The guided check, end to end: the real program in Xvfb, driven along the
// lines and crossings by XTest, its exit status, report and JUnit file; and
// those reports replayed.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string_view>
#include <thread>

#include "check/Steps.h"
#include "measure/Limits.h"
#include "platform/Text.h"
#include "resources/Version.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t kHighlight = 0x00E6FF;  // the line due
constexpr std::uint32_t kVerdictBack = 0x101010;
// 320 x 180 mm: a quarter of a millimetre a pixel.
constexpr const char* kPanel = "--panel-size=320x180";
constexpr double kPixelsPerMm = 4;

class CheckRun : public ::testing::Test {
protected:
    std::vector<std::string> Arguments(std::vector<std::string> more = {}, bool panel = true) const
    {
        std::vector<std::string> args{"--check",  "--allow-mouse", "--contacts", "0",
                                      "--report", report,          "--junit",    junit};
        if (panel) {
            args.push_back(kPanel);
        }
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    std::uint32_t At(int px, int py) { return x.Grab(RECT{px, py, px + 1, py + 1})[0]; }
    bool Shows(int px, int py, std::uint32_t colour, std::chrono::milliseconds wait = 10s)
    {
        return WaitUntil([&] { return At(px, py) == colour; }, wait);
    }

    // Sends `input`, then waits until the program shows that it handled it:
    // the screen is no longer what it was. The next input is sent only then,
    // so that however slowly the program runs, it takes each input in turn.
    bool Shown(const std::function<void()>& input)
    {
        const RECT screen{0, 0, W, H};
        const std::vector<std::uint32_t> before = x.Grab(screen);
        input();
        const bool changed = WaitUntil([&] { return x.Grab(screen) != before; });
        EXPECT_TRUE(changed);
        return changed;
    }

    // Along line `index` from end to end, `offsetPx` to its right or below it.
    void Trace(int index, int offsetPx = 0)
    {
        const pattern::ReferenceLine line = lines[static_cast<std::size_t>(index)];
        const bool vertical = line.axis == pattern::Axis::Vertical;
        std::vector<CPoint> points;
        for (int along = 10; along < (vertical ? H : W) - 10; along += 6) {
            points.push_back(vertical ? CPoint(line.position + offsetPx, along)
                                      : CPoint(along, line.position + offsetPx));
        }
        x.Drag(points);
    }

    // Waits for the first line to be due, traces it, and waits for the second.
    void TraceTheFirstLine()
    {
        ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight));
        Trace(0);
        ASSERT_TRUE(Shows(lines[1].position, H / 3, kHighlight));
    }

    // Every line and crossing and the hold, with the trace of line `offLine` `offsetPx` off, three times.
    void WholeCheck(int offLine = -1, int offsetPx = 0)
    {
        ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight));
        for (int i = 0; i < check::kLineSteps; ++i) {
            for (int t = 0; t < (i == offLine ? 3 : 1); ++t) {
                Shown([&] { Trace(i, i == offLine ? offsetPx : 0); });
            }
        }
        const auto steps = check::CheckSteps(W, H, 10);
        for (int i = 0; i < check::kTapSteps; ++i) {
            const measure::Crossing at = steps[static_cast<std::size_t>(check::kLineSteps + i)].target;
            // Each crossing lies far past a double click's reach of the one before.
            Shown([&] { x.Click(CPoint(at.x, at.y)); });
        }
        x.MovePointer(W / 2, H / 2);
        x.Button(1, true);
        // The hold itself, well past press-and-hold's second: the program, caught up
        // with every click before, times it from taking the press to taking the release.
        std::this_thread::sleep_for(3300ms);
        x.Button(1, false);
    }

    nlohmann::json Report() const { return nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false); }

    // Test case name -> "pass", or the failure's message ("skipped: " for a step left out).
    std::map<std::string, std::string> Junit() const
    {
        std::map<std::string, std::string> cases;
        const std::string xml = testing_support::ReadFile(junit);
        xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "junit.xml", nullptr, XML_PARSE_NONET);
        if (!doc) {
            return cases;
        }
        xmlNode* suite = xmlDocGetRootElement(doc)->children;
        while (suite && suite->type != XML_ELEMENT_NODE) {
            suite = suite->next;
        }
        for (xmlNode* test = suite ? suite->children : nullptr; test; test = test->next) {
            if (test->type != XML_ELEMENT_NODE ||
                std::string_view(reinterpret_cast<const char*>(test->name)) != "testcase") {
                continue;
            }
            xmlChar* name = xmlGetProp(test, reinterpret_cast<const xmlChar*>("name"));
            std::string what = "pass";
            for (xmlNode* child = test->children; child; child = child->next) {
                if (child->type == XML_ELEMENT_NODE) {
                    xmlChar* message = xmlGetProp(child, reinterpret_cast<const xmlChar*>("message"));
                    what = reinterpret_cast<const char*>(child->name) + std::string(": ") +
                           (message ? reinterpret_cast<const char*>(message) : "");
                    xmlFree(message);
                }
            }
            cases[reinterpret_cast<const char*>(name)] = what;
            xmlFree(name);
        }
        xmlFreeDoc(doc);
        return cases;
    }

    static constexpr const char* kId = "SN-0042 \xc3\xa9";

    // The report says who made it, where and when.
    static void ExpectMadeBy(const nlohmann::json& doc)
    {
        EXPECT_EQ(doc["id"], kId);
        const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
        for (const char* key : {"started", "ended"}) {
            ASSERT_TRUE(doc[key].is_string()) << key;
            EXPECT_TRUE(std::regex_match(doc[key].get<std::string>(), iso)) << doc[key];
        }
        EXPECT_LE(doc["started"].get<std::string>(), doc["ended"].get<std::string>());
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        EXPECT_EQ(doc["host"], host);
        EXPECT_EQ(doc["program"], nlohmann::json({{"name", "touchtest"}, {"version", TOUCHTEST_VERSION}}));
        for (const auto& step : doc["steps"]) {
            if (step["verdict"] == "pass") {
                EXPECT_LE(step["started_s"].get<double>(), step["ended_s"].get<double>()) << step["name"];
            }
        }
    }

    // Every element and attribute of the JUnit file that CI systems read.
    void ExpectEveryJunitPart(const nlohmann::json& doc) const
    {
        const std::string xml = testing_support::ReadFile(junit);
        std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> parsed(
            xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "junit.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
        ASSERT_TRUE(parsed) << xml;
        auto attribute = [](xmlNode* node, const char* name) {
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
            std::string out = value ? reinterpret_cast<const char*>(value) : "<none>";
            xmlFree(value);
            return out;
        };
        auto elements = [](xmlNode* parent) {
            std::vector<xmlNode*> out;
            for (xmlNode* child = parent->children; child; child = child->next) {
                if (child->type == XML_ELEMENT_NODE) {
                    out.push_back(child);
                }
            }
            return out;
        };
        xmlNode* root = xmlDocGetRootElement(parsed.get());
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(root->name)), "testsuites");
        ASSERT_EQ(elements(root).size(), 1u);
        xmlNode* suite = elements(root)[0];
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(suite->name)), "testsuite");
        const std::string started = doc["started"];
        const std::map<std::string, std::string> want = {{"name", std::string("touchtest check ") + kId},
                                                         {"tests", "21"},
                                                         {"failures", "0"},
                                                         {"errors", "0"},
                                                         {"skipped", "1"},
                                                         {"timestamp", started.substr(0, 19)},
                                                         {"hostname", doc["host"]},
                                                         {"id", "0"},
                                                         {"package", "touchtest"}};
        for (const auto& [name, value] : want) {
            EXPECT_EQ(attribute(suite, name.c_str()), value) << name;
        }
        EXPECT_TRUE(std::regex_match(attribute(suite, "time"), std::regex(R"(\d+\.\d{3})")))
            << attribute(suite, "time");
        const std::vector<xmlNode*> children = elements(suite);
        ASSERT_EQ(children.size(), 22u);
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(children[0]->name)), "properties");
        std::map<std::string, std::string> properties;
        for (xmlNode* property : elements(children[0])) {
            properties[attribute(property, "name")] = attribute(property, "value");
        }
        EXPECT_EQ(properties["id"], kId);
        EXPECT_EQ(properties["screen"].rfind("1", 0), 0u) << properties["screen"];
        EXPECT_EQ(properties["panel_size_mm"], "320x180");
        EXPECT_EQ(properties["panel_size_known"], "true");
        EXPECT_EQ(properties["input"], "mouse allowed");
        EXPECT_EQ(properties["timezone"], started.substr(19));
        EXPECT_EQ(properties["limit.accuracy"], "1");
        EXPECT_EQ(properties.size(), 6u + measure::kLimitCount);
        for (std::size_t i = 1; i < children.size(); ++i) {
            EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(children[i]->name)), "testcase");
            EXPECT_EQ(attribute(children[i], "classname"), "touchtest.check");
            EXPECT_EQ(attribute(children[i], "name"), doc["steps"][i - 1]["name"]);
            EXPECT_TRUE(std::regex_match(attribute(children[i], "time"), std::regex(R"(\d+\.\d{3})")));
        }
    }

    // `touchtest --replay` of the report, with more arguments: its exit status.
    int Replay(std::vector<std::string> more = {})
    {
        std::vector<std::string> args{"--replay", report};
        args.insert(args.end(), more.begin(), more.end());
        Program replay("", args);
        return replay.Wait(20s);
    }

    XServer x{W, H};
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::string junit = dir.File("junit.xml");
    std::array<pattern::ReferenceLine, pattern::kReferenceLineCount> lines = pattern::ReferenceLines(W, H, 10);
};

}  // namespace

TEST_F(CheckRun, AWholeCheckAlongTheLinesAndCrossingsPasses)
{
    Program program(x.Name(), Arguments({"--id", kId}));
    WholeCheck();
    ASSERT_TRUE(Shows(5, 5, kVerdictBack)) << program.Stderr();
    EXPECT_TRUE(program.Running());
    x.PressKey("Return");
    ASSERT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_NE(program.Stdout().find("check pass"), std::string::npos) << program.Stdout();

    const nlohmann::json doc = Report();
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["verdict"], "pass");
    EXPECT_EQ(doc["check"]["input"], "mouse allowed");
    ASSERT_EQ(doc["steps"].size(), 21u);
    for (const auto& step : doc["steps"]) {
        SCOPED_TRACE(step["name"].get<std::string>());
        EXPECT_EQ(step["verdict"], step["name"] == "contacts" ? "skipped" : "pass");
    }
    const auto cases = Junit();
    EXPECT_EQ(cases.size(), 21u);
    for (const auto& [name, what] : cases) {
        EXPECT_EQ(what, name == "contacts" ? "skipped: " : "pass") << name;
    }
    ExpectMadeBy(doc);
    ExpectEveryJunitPart(doc);
    // The replay writes the same JUnit file from the report's fields.
    const std::string written = testing_support::ReadFile(junit);
    std::remove(junit.c_str());
    EXPECT_EQ(Replay({"--junit", junit}), 0);
    EXPECT_EQ(testing_support::ReadFile(junit), written);
    EXPECT_EQ(Replay(), 0);
    // A stricter limit than any trace met turns the pass into a fail.
    EXPECT_EQ(Replay({"--limit", "report_rate=100000"}), 1);
}

TEST_F(CheckRun, ALineTracedThreeMillimetresOffFailsNamingThatLine)
{
    Program program(x.Name(), Arguments());
    WholeCheck(3, static_cast<int>(3 * kPixelsPerMm));
    ASSERT_TRUE(Shows(5, 5, kVerdictBack)) << program.Stderr();
    x.Click(CPoint(W / 2, H / 2));
    ASSERT_EQ(program.Wait(), 1) << program.Stderr();
    EXPECT_NE(program.Stdout().find("line 4: accuracy 3 mm"), std::string::npos) << program.Stdout();

    const nlohmann::json doc = Report();
    EXPECT_EQ(doc["verdict"], "fail");
    EXPECT_EQ(doc["steps"][3]["verdict"], "fail");
    EXPECT_EQ(doc["steps"][3]["tries"], 3);
    EXPECT_EQ(doc["steps"][2]["verdict"], "pass");
    const auto cases = Junit();
    EXPECT_EQ(cases.at("line 4").rfind("failure: line 4: accuracy 3 mm", 0), 0u) << cases.at("line 4");
    EXPECT_EQ(cases.at("line 3"), "pass");
    EXPECT_EQ(Replay(), 1);
    // The same traces judged with a looser limit pass.
    EXPECT_EQ(Replay({"--limit", "accuracy=5", "--limit", "band=0"}), 0);
}

// A stray stroke costs no try and says why; a failed try shows its figures
// beside their limits and which way it erred, and its trace stays on the
// screen until the next stroke starts; three strays in a row fail the step,
// and the report and its replay say so.
TEST_F(CheckRun, AStrayCostsNoTryAndAFailedTryShowsItsFiguresAndKeepsItsTrace)
{
    Program program(x.Name(), Arguments());
    ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight)) << program.Stderr();
    // The line under the instruction, as the check draws it, away from the first line's traces.
    const int feedbackTop = (lines[6].position + lines[7].position) / 2 - 22 + static_cast<int>(22 * 1.6);
    const RECT feedback{W / 4, feedbackTop, 3 * W / 4, feedbackTop + 16};
    // Waits for the line under the instruction to change from what it showed.
    std::vector<std::uint32_t> shown = x.Grab(feedback);
    const auto feedbackChanged = [&] {
        const bool changed = WaitUntil([&] { return x.Grab(feedback) != shown; });
        shown = x.Grab(feedback);
        return changed;
    };
    x.Click(CPoint(W / 4, H / 4));  // a tap on a line step
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();

    const int offset = static_cast<int>(4 * kPixelsPerMm);  // 4 mm right of the line
    Trace(0, offset);
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();
    // The trace is drawn again with the figures, after the repaint its end asked for.
    for (const int y : {H / 5, H / 3, 2 * H / 3}) {
        EXPECT_EQ(At(lines[0].position + offset, y), 0xFFFFFFu) << y;
    }
    // Its figures: the opaque box of the line under the instruction is as wide as their text.
    const std::vector<std::uint32_t> row = x.Grab(RECT{0, feedbackTop + 1, W, feedbackTop + 2});  // above the glyphs
    const auto first = std::find(row.begin(), row.end(), 0u);
    const auto last = std::find(row.rbegin(), row.rend(), 0u);
    ASSERT_NE(first, row.end());
    const int boxWidth = static_cast<int>(row.rend() - last) - static_cast<int>(first - row.begin());
    const std::string figures =
        "Outside the limits: accuracy 4 mm > 1 mm, 4.0 mm right of the line; band 0 < 1 - Try 2 of 3";
    EXPECT_NEAR(boxWidth, platform::MeasureText(figures, platform::FontSpec{"Sans", 16, true}), 2);

    // The next stroke's press takes the kept trace away.
    x.MovePointer(W / 4, 3 * H / 4);
    x.Button(1, true);
    EXPECT_TRUE(WaitUntil([&] { return At(lines[0].position + offset, H / 3) != 0xFFFFFFu; }));
    x.Button(1, false);
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();
    Trace(5);  // along another line
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();
    // Too short, the third stray in a row: the step fails and the next line is due.
    x.Drag({CPoint(lines[0].position, 100), CPoint(lines[0].position, 150), CPoint(lines[0].position, 200)});
    ASSERT_TRUE(Shows(lines[1].position, H / 3, kHighlight)) << program.Stderr();
    // The second line gets strays only, each of another kind, so that each says so anew.
    shown = x.Grab(feedback);
    x.Click(CPoint(3 * W / 4, H / 4));
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();
    Trace(6);
    ASSERT_TRUE(feedbackChanged()) << program.Stderr();
    x.Drag({CPoint(lines[1].position, 100), CPoint(lines[1].position, 150), CPoint(lines[1].position, 200)});
    ASSERT_TRUE(Shows(lines[2].position, H / 3, kHighlight)) << program.Stderr();
    x.PressKey("Escape");
    x.PressKey("Escape");
    ASSERT_EQ(program.Wait(), 3) << program.Stderr();
    EXPECT_EQ(Report()["steps"][1]["reason"], "no trace along the line");
    EXPECT_EQ(Report()["steps"][1]["tries"], 0);
    EXPECT_EQ(Junit().at("line 2"), "failure: line 2: no trace along the line");

    const nlohmann::json step = Report()["steps"][0];
    EXPECT_EQ(step["verdict"], "fail");
    EXPECT_EQ(step["tries"], 1) << "strays cost no try";
    EXPECT_EQ(step["reason"],
              "accuracy 4 mm, limit 1 mm, 4.0 mm right of the line; band 0, limit at least 1; no trace along the line");
    EXPECT_EQ(Junit().at("line 1"),
              "failure: line 1: accuracy 4 mm, limit 1 mm, 4.0 mm right of the line; line 1: "
              "band 0, limit at least 1; line 1: no trace along the line");
    Program replay("", {"--replay", report});
    EXPECT_EQ(replay.Wait(20s), 3);
    EXPECT_EQ(replay.Stdout(), program.Stdout());
    EXPECT_NE(replay.Stdout().find("  line 1: no trace along the line\n  line 2: no trace along the line\n"),
              std::string::npos)
        << replay.Stdout();
}

TEST_F(CheckRun, OnAScreenOfUnknownSizeItJudgesAt96PixelsPerInchAndSaysSo)
{
    x.SetMonitors({RECT{0, 0, W, H}}, {CPoint(0, 0)});  // a monitor that gives no size in mm
    Program program(x.Name(), Arguments({}, false));
    WholeCheck();
    ASSERT_TRUE(Shows(5, 5, kVerdictBack)) << program.Stderr();
    // The note in yellow under the verdict's word, somewhere across the middle.
    const std::vector<std::uint32_t> band = x.Grab(RECT{0, H / 4, W, H / 2});
    EXPECT_NE(std::count(band.begin(), band.end(), 0xFFFF00u), 0);
    x.PressKey("Escape");
    ASSERT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_NE(program.Stdout().find("screen size unknown"), std::string::npos) << program.Stdout();
    const nlohmann::json doc = Report();
    EXPECT_EQ(doc["check"]["size_known"], false);
    EXPECT_TRUE(doc["screen"]["width_mm"].is_null());
    EXPECT_EQ(doc["verdict"], "pass");
}

// The results are out the moment the verdict is known, before the verdict
// screen shows, and they stay as they were: the tap that closes it, measured
// as every press is, is in no report.
TEST_F(CheckRun, TheResultsAreOnDiskWhileTheVerdictShowsAndWrittenOnce)
{
    Program program(x.Name(), Arguments({"--verdict-seconds", "0"}));
    WholeCheck();
    ASSERT_TRUE(Shows(5, 5, kVerdictBack)) << program.Stderr();
    const std::string atVerdict = testing_support::ReadFile(report);
    const nlohmann::json doc = Report();
    ASSERT_FALSE(doc.is_discarded()) << atVerdict;
    EXPECT_EQ(doc["verdict"], "pass");
    EXPECT_EQ(doc["check"]["state"], "done");
    const auto cases = Junit();
    EXPECT_EQ(cases.size(), 21u);  // the contacts step left out among them, skipped
    EXPECT_EQ(cases.at("hold"), "pass");
    EXPECT_NE(program.Stdout().find("check pass"), std::string::npos) << program.Stdout();
    EXPECT_TRUE(program.Running()) << "0 waits for a tap";
    x.Click(CPoint(W / 2, H / 2));
    ASSERT_EQ(program.Wait(), 0) << program.Stderr();
    EXPECT_EQ(testing_support::ReadFile(report), atVerdict);
    EXPECT_EQ(Junit(), cases);
}

// Nobody at the station: the verdict screen closes by itself, with the verdict's status.
TEST_F(CheckRun, TheVerdictScreenClosesByItselfAfterItsSeconds)
{
    Program program(x.Name(), Arguments({"--verdict-seconds", "1"}));
    WholeCheck(3, static_cast<int>(3 * kPixelsPerMm));
    ASSERT_TRUE(Shows(5, 5, kVerdictBack)) << program.Stderr();
    ASSERT_EQ(program.Wait(10s), 1) << program.Stderr();
    EXPECT_EQ(Report()["verdict"], "fail");
    EXPECT_EQ(Junit().at("line 4").rfind("failure: line 4: accuracy 3 mm", 0), 0u);
    EXPECT_NE(program.Stdout().find("line 4: accuracy 3 mm"), std::string::npos) << program.Stdout();
}

// A check judges the panel it was asked to, or none: a screen number that names
// no screen is one line naming the screens there are, status 4, and no check.
TEST_F(CheckRun, AScreenNumberThatNamesNoScreenEndsWithFourAndNoWindow)
{
    for (const char* asked : {"-2", "-0", "-99999999999"}) {
        SCOPED_TRACE(asked);
        Program program(x.Name(), Arguments({asked}));
        ASSERT_EQ(program.Wait(), 4) << program.Stderr();
        EXPECT_EQ(program.Stderr(), std::string("touchtest: no screen ") + asked +
                                        " for the check; the only screen is 1 (screen, 1280x720 at 0,0)\n");
        EXPECT_EQ(program.Stdout(), "");
        EXPECT_FALSE(std::filesystem::exists(report));
        EXPECT_FALSE(std::filesystem::exists(junit));
    }
}

TEST_F(CheckRun, EscapeTwiceAbortsWithStatusThree)
{
    Program program(x.Name(), Arguments());
    ASSERT_NO_FATAL_FAILURE(TraceTheFirstLine());
    Shown([&] { x.PressKey("Escape"); });  // the instruction asks for a second Escape
    EXPECT_TRUE(program.Running());
    x.PressKey("Escape");
    ASSERT_EQ(program.Wait(), 3) << program.Stderr();
    const nlohmann::json doc = Report();
    EXPECT_EQ(doc["verdict"], "incomplete");
    EXPECT_EQ(doc["steps"][0]["verdict"], "pass");
    EXPECT_EQ(doc["steps"][1]["verdict"], "none");
    EXPECT_EQ(Junit().at("line 2").rfind("error: ", 0), 0u);
    EXPECT_EQ(Replay(), 3);
}

TEST_F(CheckRun, ATimeoutEndsTheCheckWithStatusThree)
{
    Program program(x.Name(), Arguments({"--timeout", "2"}));
    ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(program.Wait(10s), 3) << program.Stderr();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(Report()["verdict"], "incomplete");
    EXPECT_EQ(Report()["check"]["state"], "timed out");
}

// Without --allow-mouse only touch counts: the mouse's trace along the line due
// is no try, and the instruction's place says that the check wants a finger.
TEST_F(CheckRun, WithoutAllowMouseTheMouseIsRefusedAndNeverPasses)
{
    Program program(x.Name(), {"--check", "--report", report, "--junit", junit, kPanel});
    ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight));
    const RECT instruction{0, lines[6].position + 2, W, lines[7].position - 2};
    const std::vector<std::uint32_t> asked = x.Grab(instruction);
    Trace(0);
    ASSERT_TRUE(WaitUntil([&] { return x.Grab(instruction) != asked; })) << program.Stderr();
    EXPECT_EQ(At(lines[0].position, H / 3), kHighlight);  // still the first line's step
    EXPECT_NE(At(lines[1].position, H / 3), kHighlight);
    x.PressKey("Escape");
    x.PressKey("Escape");
    ASSERT_EQ(program.Wait(), 3) << program.Stderr();
    const nlohmann::json doc = Report();
    EXPECT_EQ(doc["verdict"], "incomplete");
    EXPECT_EQ(doc["check"]["input"], "touch");
    EXPECT_EQ(doc["steps"][0]["verdict"], "none");
    EXPECT_EQ(doc["steps"][0]["tries"], 0);
    EXPECT_TRUE(doc["strokes"].empty()) << doc["strokes"].dump();
}

TEST_F(CheckRun, BackspaceGoesBackAStep)
{
    Program program(x.Name(), Arguments());
    ASSERT_NO_FATAL_FAILURE(TraceTheFirstLine());
    x.PressKey("BackSpace");
    ASSERT_TRUE(Shows(lines[0].position, H / 3, kHighlight));
    EXPECT_NE(At(lines[1].position, H / 3), kHighlight);
    x.Click(CPoint(W - 100, 100));  // the clear zone: back again, at the first step it stays
    x.PressKey("Escape");
    x.PressKey("Escape");
    ASSERT_EQ(program.Wait(), 3);
    EXPECT_EQ(Report()["steps"][0]["verdict"], "none");
}

TEST(CheckStatus, NoDisplayIsFourAndABadReplayFileIsTwoWithOneLine)
{
    Program noDisplay("", {"--check"});
    EXPECT_EQ(noDisplay.Wait(), 4) << noDisplay.Stderr();
    testing_support::TempDir dir;
    const std::string bad = dir.Write("bad.json", "{\"format\": \"touchtest-report/1\", \"strokes\": [");
    Program replay("", {"--replay", bad});
    EXPECT_EQ(replay.Wait(), 2);
    EXPECT_EQ(replay.Stderr(), "touchtest: cannot replay '" + bad + "': not JSON, or cut short\n");
    Program missing("", {"--replay", dir.File("none.json")});
    EXPECT_EQ(missing.Wait(), 2);
    // A replay shows no screen: a screen number is a usage error, not ignored.
    Program screen("", {"--replay", bad, "-2"});
    EXPECT_EQ(screen.Wait(), 2);
    EXPECT_EQ(screen.Stderr().rfind("touchtest: '-2' does not go with --replay, which shows no screen\n", 0), 0u)
        << screen.Stderr();
}
