// The check's hands-off step with real touch under a compositor of its own,
// natively on Wayland: a finger that lands during it is a ghost, marked where
// it landed, and fails the step; with no finger the step passes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pattern/PatternGeometry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t kHighlight = 0x00E6FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

class HandsOffByTouch : public ::testing::Test {
protected:
    // The check shows its hands-off step: the pattern, and no line highlighted yet.
    bool Start(const char* seconds)
    {
        if (!session.Ok()) {
            ADD_FAILURE() << session.Diagnostics();
            return false;
        }
        program = std::make_unique<SessionProgram>(
            session, Driver::Wayland,
            std::vector<std::string>{"--check", "--hands-off", seconds, "--panel-size=320x180", "--report", report,
                                     "--junit", junit});
        const bool shown = WaitUntil([&] { return session.At(LineOne()) == kWhite; });
        EXPECT_TRUE(shown) << program->Stderr();
        return shown;
    }

    CPoint LineOne() const { return CPoint(lines[0].position, H / 3); }

    // The hands-off step over: the first line is highlighted.
    bool LineOneDue()
    {
        const bool due = WaitUntil([&] { return session.At(LineOne()) == kHighlight; }, 20s);
        EXPECT_TRUE(due) << program->Stderr();
        return due;
    }

    // A tap in the quit box aborts the check, as in every step.
    int Quit()
    {
        const RECT quit = pattern::QuitBox(W, H);
        session.Tap(CPoint((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2), 9);
        return program->Wait(20s);
    }

    nlohmann::json Report() const { return nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false); }

    WestonSession session{{{W, H}}};
    std::unique_ptr<SessionProgram> program;
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::string junit = dir.File("junit.xml");
    std::array<pattern::ReferenceLine, pattern::kReferenceLineCount> lines = pattern::ReferenceLines(W, H, 10);
};

}  // namespace

TEST_F(HandsOffByTouch, AFingerThatLandsIsAGhostMarkedWhereItLandedAndFailsTheStep)
{
    ASSERT_TRUE(Start("4"));
    // The instruction with its countdown, in the middle of the screen.
    const int top = (lines[6].position + lines[7].position) / 2 - 22;
    const RECT instruction{W / 4, top, 3 * W / 4, top + 22};
    const std::vector<std::uint32_t> counting = session.Grab(instruction);
    const CPoint at(520, 120);
    session.Down(1, at);
    session.Sync();
    // The ghost's mark: a red cross through where it landed, there while the step runs.
    EXPECT_TRUE(WaitUntil([&] { return session.At(CPoint(at.x + 5, at.y + 5)) == kRed; })) << program->Stderr();
    session.Up(1);
    session.Sync();
    EXPECT_TRUE(WaitUntil([&] { return session.Grab(instruction) != counting; })) << "the countdown goes on";
    ASSERT_TRUE(LineOneDue());
    ASSERT_EQ(Quit(), 3) << program->Stderr();
    const nlohmann::json doc = Report();
    ASSERT_FALSE(doc.is_discarded());
    const nlohmann::json& step = doc["steps"][0];
    EXPECT_EQ(step["name"], "hands-off");
    EXPECT_EQ(step["verdict"], "fail");
    EXPECT_EQ(step["reason"], "a contact landed with no one touching: 1 ghost at 520, 120 px");
    ASSERT_EQ(step["ghosts"].size(), 1u);
    EXPECT_EQ(step["ghosts"][0]["x_px"], 520);
    EXPECT_EQ(step["ghosts"][0]["y_px"], 120);
    EXPECT_EQ(step["ghosts"][0]["x_mm"], 130.0);  // 320 mm over 1280 pixels
    EXPECT_EQ(step["ghosts"][0]["y_mm"], 30.0);
    EXPECT_EQ(doc["steps"][1]["name"], "line 1");
    EXPECT_EQ(doc["steps"][1]["tries"], 0) << "the ghost's stroke is no try of the first line";
    const std::string xml = testing_support::ReadFile(junit);
    EXPECT_NE(xml.find("<failure message=\"hands-off: a contact landed with no one touching: 1 ghost at 520, 120 px\""),
              std::string::npos)
        << xml;
    Program replay("", {"--replay", report});
    EXPECT_EQ(replay.Wait(20s), 3);
    EXPECT_NE(replay.Stdout().find("hands-off: a contact landed with no one touching: 1 ghost at 520, 120 px"),
              std::string::npos)
        << replay.Stdout();
}

TEST_F(HandsOffByTouch, NoFingerPassesTheStepWhenItsTimeRunsOut)
{
    ASSERT_TRUE(Start("1"));
    ASSERT_TRUE(LineOneDue());
    ASSERT_EQ(Quit(), 3) << program->Stderr();
    const nlohmann::json doc = Report();
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["steps"][0]["name"], "hands-off");
    EXPECT_EQ(doc["steps"][0]["verdict"], "pass");
    EXPECT_EQ(doc["steps"][0]["ghosts"], nlohmann::json::array());
    EXPECT_EQ(doc["check"]["hands_off_s"], 1.0);
    EXPECT_NE(testing_support::ReadFile(junit).find("<testcase name=\"hands-off\""), std::string::npos);
}
