// The touch rig itself: private compositors side by side, outputs where they
// were asked for, and a protocol that says when it cannot do what it is told.
#include <gtest/gtest.h>

#include <future>
#include <map>

#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"

using namespace e2e;

namespace {

// The desktop shell's background, as the session's ini sets it.
constexpr std::uint32_t kBackground = 0x400040;

// A do-nothing SDL client under a session, and the finger events it reports.
class Probe : public ::testing::TestWithParam<Driver> {
protected:
    Probe() : session({{640, 480}}), probe(session, GetParam(), {}, TOUCHPROBE_BINARY), lines(probe.StdoutFd()) {}

    // Touches until the probe's window, once shown, has a finger down.
    bool Touched()
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            session.Down(1, {100, 100});
            session.Up(1);
            if (Events(std::chrono::milliseconds(100))["down"] > 0) {
                Events(std::chrono::milliseconds(100));
                return true;
            }
        }
        return false;
    }

    // How many events of each kind arrive before a quiet spell of `quiet`.
    std::map<std::string, int> Events(std::chrono::milliseconds quiet = std::chrono::milliseconds(300))
    {
        std::map<std::string, int> count;
        while (std::optional<std::string> line = lines.Next(quiet)) {
            ++count[line->substr(0, line->find(' '))];
        }
        return count;
    }

    WestonSession session;
    SessionProgram probe;
    LineReader lines;
};

std::string DriverCase(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

}  // namespace

TEST_P(Probe, TwentyFingersAtOnceArriveWhole)
{
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    ASSERT_TRUE(Touched()) << probe.Stderr();
    std::string down, motion, up;
    for (int id = 0; id < 20; ++id) {
        const std::string x = std::to_string(20 + 30 * id);
        down += "down " + std::to_string(id) + " " + x + " 200\n";
        motion += "motion " + std::to_string(id) + " " + x + " 240\n";
        up += "up " + std::to_string(id) + "\n";
    }
    session.Send(down + "frame\n" + motion + "frame\n" + up + "frame\n");
    EXPECT_EQ(Events(), (std::map<std::string, int>{{"down", 20}, {"motion", 20}, {"up", 20}}));
}

// Through XWayland a cancel reaches SDL as a lift; natively SDL 2.26 drops it,
// so the contacts stay down in the client. Either way the next touch is new.
TEST_P(Probe, ACancelEndsTheContactsForTheCompositor)
{
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    ASSERT_TRUE(Touched()) << probe.Stderr();
    session.Send("down 1 100 100\ndown 2 300 300\nframe\n");
    EXPECT_EQ(Events()["down"], 2);
    session.Cancel();
    EXPECT_EQ(Events()["up"], GetParam() == Driver::XWayland ? 2 : 0);
    session.Tap({200, 200}, 5);
    EXPECT_EQ(Events(), (std::map<std::string, int>{{"down", 1}, {"up", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, Probe, ::testing::Values(Driver::XWayland, Driver::Wayland), DriverCase);

TEST(TouchRig, SessionsStartedAtOnceGetACompositorAndAnXDisplayEach)
{
    std::vector<std::future<std::unique_ptr<WestonSession>>> starting;
    for (int i = 0; i < 4; ++i) {
        starting.push_back(std::async(std::launch::async, [] {
            return std::make_unique<WestonSession>(std::vector<OutputSize>{{320, 240}});
        }));
    }
    std::vector<std::unique_ptr<WestonSession>> sessions;
    for (auto& s : starting) {
        sessions.push_back(s.get());
        ASSERT_TRUE(sessions.back()->Ok()) << sessions.back()->Diagnostics();
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        for (std::size_t j = i + 1; j < sessions.size(); ++j) {
            EXPECT_NE(sessions[i]->XDisplay(), sessions[j]->XDisplay());
            EXPECT_NE(sessions[i]->RuntimeDir(), sessions[j]->RuntimeDir());
        }
    }
}

TEST(TouchRig, OutputsStandSideBySideAtTheirSizes)
{
    WestonSession session({{800, 600}, {1024, 768}, {640, 480}});
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    EXPECT_EQ(session.Outputs(), (std::vector<RECT>{{0, 0, 800, 600}, {800, 0, 1824, 768}, {1824, 0, 2464, 480}}));
    // Each is drawn, edge to edge: the background fills every one.
    for (const RECT& r : session.Outputs()) {
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<std::uint32_t> pixels = session.Grab(r);
            return !pixels.empty() &&
                   std::count(pixels.begin(), pixels.end(), kBackground) == static_cast<long>(pixels.size());
        }));
    }
    EXPECT_TRUE(session.Grab(RECT{790, 0, 810, 10}).empty()) << "a rectangle across two outputs has no pixels";
}

TEST(TouchRig, ACommandItCannotHandleIsAnsweredAndTheNextStillWorks)
{
    WestonSession session({{320, 240}});
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    for (const char* bad : {"bogus\n", "down 1 x 2\n", "motion 1 2\n", "up\n", "pixels 0 0 -1 1\n"}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(session.Send(bad));
        EXPECT_FALSE(session.Sync()) << "an error comes before the answer to the ping";
        EXPECT_TRUE(session.Sync());
    }
}
