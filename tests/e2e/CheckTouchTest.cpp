// The guided check with real touch: the whole check done by a finger under a
// compositor of its own, natively on Wayland, and its contacts step with five
// fingers down together, or only four.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "check/Steps.h"
#include "pattern/PatternGeometry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t kHighlight = 0x00E6FF;
constexpr std::uint32_t kVerdictBack = 0x101010;

class CheckByTouch : public ::testing::Test {
protected:
    bool Start(const std::vector<std::string>& more = {})
    {
        if (!session.Ok()) {
            ADD_FAILURE() << session.Diagnostics();
            return false;
        }
        std::vector<std::string> arguments{"--check", "--panel-size=320x180", "--report", report};
        arguments.insert(arguments.end(), more.begin(), more.end());
        program = std::make_unique<SessionProgram>(session, Driver::Wayland, arguments);
        const bool shown = WaitUntil([&] { return session.At(CPoint(lines[0].position, H / 3)) == kHighlight; });
        EXPECT_TRUE(shown) << program->Stderr();
        return shown;
    }

    // Sends `input`, then waits until the program shows that it handled it:
    // the screen is no longer what it was. The next input is sent only then,
    // so that however slowly the program runs, no two inputs reach it together
    // (two taps would make a double click, fingers and their lifting one frame).
    bool Shown(const std::function<void()>& input)
    {
        const RECT screen{0, 0, W, H};
        const std::vector<std::uint32_t> before = session.Grab(screen);
        input();
        session.Sync();
        const bool changed = WaitUntil([&] { return session.Grab(screen) != before; });
        EXPECT_TRUE(changed) << program->Stderr();
        return changed;
    }

    // Every line, crossing and the hold, by one finger.
    void UpToContacts()
    {
        for (const pattern::ReferenceLine& line : lines) {
            const bool vertical = line.axis == pattern::Axis::Vertical;
            std::vector<CPoint> points;
            for (int along = 10; along < (vertical ? H : W) - 10; along += 6) {
                points.push_back(vertical ? CPoint(line.position, along) : CPoint(along, line.position));
            }
            Shown([&] { session.Stroke(1, points); });
        }
        const auto steps = check::CheckSteps(W, H, 10);
        for (int i = 0; i < check::kTapSteps; ++i) {
            const measure::Crossing at = steps[static_cast<std::size_t>(check::kLineSteps + i)].target;
            // Each crossing lies far past a double tap's reach of the one before.
            Shown([&] { session.Tap(CPoint(at.x, at.y)); });
        }
        session.Down(1, CPoint(W / 2, H / 2));
        session.Sync();
        std::this_thread::sleep_for(3300ms);  // the hold itself, past press-and-hold's second: no menu during a check
        Shown([&] { session.Up(1); });        // the contacts step shows
    }

    // `fingers` down together, 60 pixels apart, then all up. The count down
    // shows before they lift, and the next try before the next fingers come;
    // the verdict, once shown, stays as they lift.
    void Fingers(int fingers)
    {
        Shown([&] {
            for (int i = 0; i < fingers; ++i) {
                session.Down(10 + i, CPoint(400 + 60 * i, 450));
            }
        });
        const auto lift = [&] {
            for (int i = 0; i < fingers; ++i) {
                session.Up(10 + i);
            }
        };
        if (session.At(CPoint(5, 5)) == kVerdictBack) {
            lift();
            session.Sync();
        } else {
            Shown(lift);
        }
    }

    int Replay()
    {
        Program replay("", {"--replay", report});
        return replay.Wait(20s);
    }

    WestonSession session{{{W, H}}};
    std::unique_ptr<SessionProgram> program;
    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
    std::array<pattern::ReferenceLine, pattern::kReferenceLineCount> lines = pattern::ReferenceLines(W, H, 10);
};

}  // namespace

TEST_F(CheckByTouch, FiveFingersDownTogetherPassTheContactsStep)
{
    ASSERT_TRUE(Start());
    UpToContacts();
    EXPECT_TRUE(program->Running());
    EXPECT_NE(session.At(CPoint(5, 5)), kVerdictBack);  // waiting for the fingers
    Fingers(5);
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << program->Stderr();
    session.Tap(CPoint(W / 2, H / 2));
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["verdict"], "pass");
    EXPECT_EQ(doc["steps"][19]["verdict"], "pass");  // the hold, past a second
    EXPECT_EQ(doc["steps"][20]["verdict"], "pass");
    EXPECT_EQ(doc["steps"][20]["contacts_most"], 5);
    EXPECT_EQ(Replay(), 0);
}

TEST_F(CheckByTouch, FourFingersThreeTimesFailTheContactsStep)
{
    ASSERT_TRUE(Start());
    UpToContacts();
    for (int round = 0; round < 3; ++round) {
        Fingers(4);
    }
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << program->Stderr();
    session.Tap(CPoint(W / 2, H / 2));
    ASSERT_EQ(program->Wait(), 1) << program->Stderr();
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    EXPECT_EQ(doc["verdict"], "fail");
    EXPECT_EQ(doc["steps"][20]["verdict"], "fail");
    EXPECT_EQ(doc["steps"][20]["contacts_most"], 4);
    EXPECT_EQ(Replay(), 1);
}

// A finger's stray tap costs no try; its failed trace stays on the screen
// after it lifts, until the next finger lands.
TEST_F(CheckByTouch, AStrayTapCostsNoTryAndAFailedTraceStaysUntilTheNextFingerLands)
{
    ASSERT_TRUE(Start());
    // The line under the instruction, away from the first line's traces: it changes once a stroke is judged.
    const int feedbackTop = (lines[6].position + lines[7].position) / 2 - 22 + static_cast<int>(22 * 1.6);
    const RECT feedback{W / 4, feedbackTop, 3 * W / 4, feedbackTop + 16};
    std::vector<std::uint32_t> shown = session.Grab(feedback);
    const auto judged = [&](const std::function<void()>& input) {
        input();
        session.Sync();
        const bool changed = WaitUntil([&] { return session.Grab(feedback) != shown; });
        shown = session.Grab(feedback);
        EXPECT_TRUE(changed) << program->Stderr();
    };
    judged([&] { session.Tap(CPoint(W / 4, H / 4)); });
    const int x = lines[0].position + 16;  // 4 mm right of the first line
    std::vector<CPoint> points;
    for (int y = 10; y < H - 10; y += 6) {
        points.push_back(CPoint(x, y));
    }
    judged([&] { session.Stroke(1, points); });
    EXPECT_EQ(session.At(CPoint(x, H / 3)), 0xFFFFFFu) << "the failed try's trace, after the lift";
    session.Down(1, CPoint(W / 4, 3 * H / 4));
    session.Sync();
    EXPECT_TRUE(WaitUntil([&] { return session.At(CPoint(x, H / 3)) != 0xFFFFFFu; })) << program->Stderr();
    judged([&] { session.Up(1); });
    const RECT quit = pattern::QuitBox(W, H);
    session.Tap(CPoint((quit.left + quit.right) / 2, (quit.top + quit.bottom) / 2));
    ASSERT_EQ(program->Wait(), 3) << program->Stderr();
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    EXPECT_EQ(doc["steps"][0]["verdict"], "none");
    EXPECT_EQ(doc["steps"][0]["tries"], 1) << "the stray taps cost none";
}

// Two fingers approach from 40 mm to 9 mm apart and merge (one lifts beside
// the other): the report's separation is the injected 9 mm, the merge where
// the lifted one was; pressed together again and drawn 40 mm apart they pass.
TEST_F(CheckByTouch, TwoFingersThatMergeAt9mmGiveThatSeparationAndDrawnApartPass)
{
    const std::string junit = dir.File("junit.xml");
    ASSERT_TRUE(Start({"--separation", "--contacts", "2", "--junit", junit}));
    UpToContacts();
    Shown([&] {  // the contacts step passes, and the separation step shows
        session.Down(10, CPoint(300, 300));
        session.Down(11, CPoint(360, 300));
    });
    session.Up(10);
    session.Up(11);
    constexpr double kMmPerPixel = 320.0 / W;  // 0.25 mm, and 180 mm over 720 pixels alike
    const CPoint still(500, 400);
    session.Down(1, still);
    session.Down(2, CPoint(still.x + 160, still.y));
    for (int x = still.x + 156; x >= still.x + 36; x -= 4) {  // 40 mm to 9 mm, 1 mm a frame
        session.Motion(2, CPoint(x, still.y));
    }
    session.Up(2);
    session.Down(3, CPoint(still.x + 80, still.y));  // 20 mm: pressed together again
    for (int x = still.x + 84; x <= still.x + 164; x += 8) {
        session.Motion(3, CPoint(x, still.y));
    }
    session.Sync();
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << program->Stderr();
    session.Up(1);
    session.Up(3);
    session.Sync();
    session.Tap(CPoint(W / 2, H / 2));
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    const nlohmann::json& step = doc["steps"][21];
    EXPECT_EQ(step["name"], "separation");
    EXPECT_EQ(step["verdict"], "pass");
    EXPECT_NEAR(step["separation_mm"].get<double>(), 36 * kMmPerPixel, 0.5);
    ASSERT_EQ(step["merges"].size(), 1u) << step;
    EXPECT_NEAR(step["merges"][0]["distance_mm"].get<double>(), 36 * kMmPerPixel, 0.5);
    EXPECT_NEAR(step["merges"][0]["x_px"].get<double>(), still.x + 36, 1);
    EXPECT_NEAR(step["merges"][0]["y_px"].get<double>(), still.y, 1);
    EXPECT_EQ(doc["check"]["separation_limit_mm"], 12.0);
    EXPECT_NE(testing_support::ReadFile(junit).find("<testcase name=\"separation\""), std::string::npos);
    EXPECT_EQ(Replay(), 0);
}

// Two fingers 15 mm apart become one (one lifts, the other moves to between
// them): a merge past the 12 mm limit fails the check, and says where.
TEST_F(CheckByTouch, TwoFingersThatMerge15mmApartFailTheSeparationStep)
{
    ASSERT_TRUE(Start({"--separation", "--contacts", "2"}));
    UpToContacts();
    Shown([&] {
        session.Down(10, CPoint(300, 300));
        session.Down(11, CPoint(360, 300));
    });
    session.Up(10);
    session.Up(11);
    session.Down(1, CPoint(500, 400));
    session.Down(2, CPoint(560, 400));  // 60 pixels: 15 mm
    session.Up(2);
    session.Motion(1, CPoint(530, 400));  // the one left, between the two
    session.Sync();
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << program->Stderr();
    session.Up(1);
    session.Sync();
    session.Tap(CPoint(W / 2, H / 2));
    ASSERT_EQ(program->Wait(), 1) << program->Stderr();
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    EXPECT_EQ(doc["verdict"], "fail");
    EXPECT_EQ(doc["steps"][21]["verdict"], "fail");
    EXPECT_EQ(doc["steps"][21]["reason"], "two contacts merged into one 15 mm apart at 560, 400 px, limit 12 mm");
    EXPECT_EQ(Replay(), 1);
}
