// A display lost under the running program (its X server killed, its window
// destroyed by another client) and a hang-up: what the user is left with, the
// exit status, the report and the JUnit file on disk.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pattern/PatternGeometry.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using nlohmann::json;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t kHighlight = 0x00E6FF;  // the check's line due
const RECT kScreen{0, 0, W, H};
const auto kLines = pattern::ReferenceLines(W, H, 10);

enum class Mode { kFree, kCheck };

class LostDisplay : public ::testing::Test {
protected:
    std::vector<std::string> Arguments(Mode mode) const
    {
        if (mode == Mode::kFree) {
            return {"--report", report};
        }
        return {"--check",  "--allow-mouse", "--contacts", "0",  "--panel-size=320x180",
                "--report", report,          "--junit",    junit};
    }

    long Count(std::uint32_t colour)
    {
        const std::vector<std::uint32_t> p = x->Grab(kScreen);
        return std::count(p.begin(), p.end(), colour);
    }

    // Something measured before the end: in a free session a stroke, its end
    // mark drawn once it is measured; in a check its first line, traced until
    // the second is due.
    void Measure(Mode mode)
    {
        const pattern::ReferenceLine& first = kLines[0];
        if (mode == Mode::kFree) {
            ASSERT_TRUE(WaitUntil([&] { return Count(testing_support::kYellow) > 0; }));
            x->Drag({{200, kLines[4].position}, {400, kLines[4].position}, {700, kLines[4].position}});
            ASSERT_TRUE(WaitUntil([&] { return Count(testing_support::kRed) > 0; }));
            return;
        }
        ASSERT_TRUE(WaitUntil([&] { return At(first.position, H / 3) == kHighlight; }));
        std::vector<CPoint> points;
        for (int along = 10; along < H - 10; along += 6) {
            points.push_back(CPoint(first.position, along));
        }
        x->Drag(points);
        ASSERT_TRUE(WaitUntil([&] { return At(kLines[1].position, H / 3) == kHighlight; }));
    }

    std::uint32_t At(int px, int py) { return x->Grab(RECT{px, py, px + 1, py + 1})[0]; }
    json Report() const { return json::parse(testing_support::ReadFile(report), nullptr, false); }

    std::unique_ptr<XServer> x = std::make_unique<XServer>(W, H);
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::string junit = dir.File("junit.xml");
};

struct LostCase {
    const char* name;
    Mode mode;
    bool killServer;  // else the window is destroyed by another client
};

}  // namespace

// A lost display is neither a failed panel (1) nor a session that went well (0):
// the results measured so far are written, marked as such, and the status is 4.
TEST_F(LostDisplay, ALostDisplayWritesTheResultsAndExitsWithFour)
{
    for (const LostCase& c : {LostCase{"free session, server killed", Mode::kFree, true},
                              LostCase{"check, server killed", Mode::kCheck, true},
                              LostCase{"free session, window destroyed", Mode::kFree, false},
                              LostCase{"check, window destroyed", Mode::kCheck, false}}) {
        SCOPED_TRACE(c.name);
        std::remove(report.c_str());
        std::remove(junit.c_str());
        x = std::make_unique<XServer>(W, H);
        ASSERT_TRUE(x->Ok());
        Program program(x->Name(), Arguments(c.mode));
        ASSERT_NO_FATAL_FAILURE(Measure(c.mode));
        if (c.killServer) {
            x->Kill();
        } else {
            ASSERT_TRUE(x->DestroyWindowOf(program.Pid()));
        }
        ASSERT_EQ(program.Wait(), 4) << program.Stderr();
        EXPECT_EQ(program.Stderr(), "touchtest: the display was lost; the results so far are written\n");
        const json r = Report();
        ASSERT_FALSE(r.is_discarded()) << testing_support::ReadFile(report);
        EXPECT_EQ(r["events_lost"], 0);
        if (c.mode == Mode::kFree) {
            EXPECT_EQ(r["state"], "display lost");
            EXPECT_EQ(r["strokes"].size(), 1u);
        } else {
            EXPECT_EQ(r["state"], "display lost");
            EXPECT_EQ(r["check"]["state"], "display lost");
            EXPECT_EQ(r["steps"][0]["verdict"], "pass");
            EXPECT_EQ(r["steps"][1]["verdict"], "none");
            const std::string xml = testing_support::ReadFile(junit);
            EXPECT_NE(xml.find("not reached: the display was lost"), std::string::npos) << xml;
        }
    }
}

// A closed terminal or an ended login session ends the program as SIGTERM
// does: the same status, the same report, interrupted as SIGTERM's is.
TEST_F(LostDisplay, SighupEndsAsSigtermDoes)
{
    for (const Mode mode : {Mode::kFree, Mode::kCheck}) {
        SCOPED_TRACE(mode == Mode::kFree ? "free session" : "check");
        std::vector<json> reports;
        std::vector<int> statuses;
        for (const int signal : {SIGTERM, SIGHUP}) {
            std::remove(report.c_str());
            Program program(x->Name(), Arguments(mode));
            ASSERT_NO_FATAL_FAILURE(Measure(mode));
            kill(program.Pid(), signal);
            statuses.push_back(program.Wait());
            EXPECT_EQ(program.Stderr(), "");
            reports.push_back(Report());
            ASSERT_FALSE(reports.back().is_discarded()) << signal;
        }
        EXPECT_EQ(statuses[1], statuses[0]);
        EXPECT_EQ(statuses[0], mode == Mode::kFree ? 0 : 3);
        EXPECT_EQ(reports[1]["state"], "interrupted");
        for (json& r : reports) {  // a check's times differ from run to run
            if (r.contains("check")) {
                for (json& step : r["steps"]) {
                    step.erase("started_s");
                    step.erase("ended_s");
                }
                r["check"].erase("ended_s");
            }
        }
        for (const char* key : {"state", "verdict", "check", "steps", "lines", "events_lost"}) {
            EXPECT_EQ(reports[1].value(key, json()), reports[0].value(key, json())) << key;
        }
    }
}
