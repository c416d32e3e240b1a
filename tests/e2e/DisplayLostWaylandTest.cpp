// The compositor lost under a native Wayland client: the program, touched for
// real, sees its compositor killed, or is dropped by it for falling behind,
// and leaves the exit status, the report and the JUnit file of what it had
// measured.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pattern/PatternGeometry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using nlohmann::json;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t kHighlight = 0x00E6FF;  // the check's line due
const auto kLines = pattern::ReferenceLines(W, H, 10);

struct LostCase {
    const char* name;
    bool check;  // else a free session
};

class LostCompositor : public ::testing::TestWithParam<LostCase> {
protected:
    std::vector<std::string> Arguments() const
    {
        if (!GetParam().check) {
            return {"--report", report};
        }
        return {"--check", "--contacts", "0", "--panel-size=320x180", "--report", report, "--junit", junit};
    }

    bool Shows(std::uint32_t colour, CPoint at) { return session.At(at) == colour; }
    long Count(std::uint32_t colour)
    {
        const std::vector<std::uint32_t> p = session.Grab(RECT{0, 0, W, H});
        return std::count(p.begin(), p.end(), colour);
    }

    // Something measured before the end: in a free session a stroke, its red
    // end cross drawn once it is measured; in a check its first line, traced
    // by a finger until the second is due.
    void Measure()
    {
        const pattern::ReferenceLine& first = kLines[0];
        if (!GetParam().check) {
            const int y = kLines[5].position;  // along the first horizontal line
            ASSERT_TRUE(WaitUntil([&] { return Count(testing_support::kYellow) > 0; })) << program->Stderr();
            session.Stroke(1, {{200, y}, {300, y}, {400, y}, {550, y}, {700, y}});
            ASSERT_TRUE(WaitUntil([&] { return Count(testing_support::kRed) > 0; })) << program->Stderr();
            return;
        }
        ASSERT_TRUE(WaitUntil([&] { return Shows(kHighlight, CPoint(first.position, H / 3)); })) << program->Stderr();
        std::vector<CPoint> points;
        for (int along = 10; along < H - 10; along += 6) {
            points.push_back(CPoint(first.position, along));
        }
        session.Stroke(1, points);
        ASSERT_TRUE(WaitUntil([&] { return Shows(kHighlight, CPoint(kLines[1].position, H / 3)); }))
            << program->Stderr();
    }

    WestonSession session{{{W, H}}};
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::string junit = dir.File("junit.xml");
    std::unique_ptr<SessionProgram> program;
};

}  // namespace

// A compositor gone is neither a failed panel (1) nor a session that went
// well (0): what was measured is written, marked as such, and the status is 4.
TEST_P(LostCompositor, TheResultsAreWrittenAndTheStatusIsFour)
{
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    program = std::make_unique<SessionProgram>(session, Driver::Wayland, Arguments());
    ASSERT_NO_FATAL_FAILURE(Measure());
    session.Kill();
    ASSERT_EQ(program->Wait(), 4) << program->Stderr();
    EXPECT_EQ(program->Stderr(), "touchtest: the display was lost; the results so far are written\n");
    const json r = json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << testing_support::ReadFile(report);
    EXPECT_EQ(r["events_lost"], 0);
    EXPECT_EQ(r["state"], "display lost");
    if (!GetParam().check) {
        ASSERT_EQ(r["strokes"].size(), 1u);
        EXPECT_NE(r["strokes"][0]["device"], "mouse");
        return;
    }
    EXPECT_EQ(r["check"]["state"], "display lost");
    EXPECT_EQ(r["steps"][0]["verdict"], "pass");
    EXPECT_EQ(r["steps"][1]["verdict"], "none");
    const std::string xml = testing_support::ReadFile(junit);
    EXPECT_NE(xml.find("not reached: the display was lost"), std::string::npos) << xml;
}

INSTANTIATE_TEST_SUITE_P(Wayland, LostCompositor,
                         ::testing::Values(LostCase{"FreeSession", false}, LostCase{"Check", true}),
                         [](const ::testing::TestParamInfo<LostCase>& param) { return std::string(param.param.name); });

// A program that falls behind is dropped by its compositor once the events
// waiting for it fill its connection: here it is stopped while a finger moves
// on, and finds itself dropped when it goes on.
TEST(LostCompositorWhenBehind, AProgramDroppedForFallingBehindWritesItsResultsAndExitsWithFour)
{
    WestonSession session{{{W, H}}};
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    testing_support::TempDir dir;
    const std::string report = dir.File("report.json");
    SessionProgram program(session, Driver::Wayland, {"--report", report});
    const int y = kLines[5].position;
    const auto shows = [&](std::uint32_t colour) {
        const std::vector<std::uint32_t> p = session.Grab(RECT{0, 0, W, H});
        return std::count(p.begin(), p.end(), colour) > 0;
    };
    ASSERT_TRUE(WaitUntil([&] { return shows(testing_support::kYellow); })) << program.Stderr();
    session.Stroke(1, {{200, y}, {300, y}, {400, y}, {550, y}, {700, y}});
    ASSERT_TRUE(WaitUntil([&] { return shows(testing_support::kRed); })) << program.Stderr();

    ASSERT_EQ(kill(program.Pid(), SIGSTOP), 0);
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(program.Pid()), &info, WSTOPPED | WNOWAIT), 0);
    std::string moves = "down 2 100 100\nframe\n";
    for (int i = 0; i < 100000; ++i) {
        moves += "motion 2 " + std::to_string(100 + i % 2) + " 100\nframe\n";
    }
    ASSERT_TRUE(session.Send(moves));
    ASSERT_TRUE(session.Sync());  // the compositor has sent, or given up sending, every move
    ASSERT_EQ(kill(program.Pid(), SIGCONT), 0);

    ASSERT_EQ(program.Wait(), 4) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "touchtest: the display was lost; the results so far are written\n");
    const json r = json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << testing_support::ReadFile(report);
    EXPECT_EQ(r["state"], "display lost");
    EXPECT_GE(r["strokes"].size(), 1u);
}

// A window the window system refuses to make (here natively, with no EGL to
// make it with) leaves the program nothing to show and nothing to end it by:
// it says why and ends as when the display goes, with the report written.
TEST(NoWindow, AWindowThatCannotBeMadeEndsTheProgramWithFourAndSaysWhy)
{
    WestonSession session{{{W, H}}};
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    testing_support::TempDir dir;
    const std::string report = dir.File("report.json");
    ASSERT_EQ(setenv("SDL_VIDEO_EGL_DRIVER", dir.File("no-such-egl.so").c_str(), 1), 0);
    SessionProgram program(session, Driver::Wayland, {"--report", report});
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    ASSERT_EQ(program.Wait(), 4) << program.Stderr();
    EXPECT_EQ(program.Stderr().rfind("touchtest: cannot open the window: ", 0), 0u) << program.Stderr();
    const json r = json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << testing_support::ReadFile(report);
    EXPECT_EQ(r["state"], "display lost");
}
