// Every way the program is asked to end, also under a stream of input, ends it
// cleanly with status 0.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>

#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"

using namespace e2e;

namespace {

constexpr int W = 800, H = 600;

bool Shown(XServer& x)
{
    return x.Grab(RECT{W - 135, H - 120, W - 134, H - 119})[0] == testing_support::kYellow;
}

}  // namespace

TEST(Ending, SigtermAndACloseRequestExitWithZero)
{
    for (const char* how : {"SIGTERM", "close request"}) {
        SCOPED_TRACE(how);
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), {});
        ASSERT_TRUE(WaitUntil([&] { return Shown(x); }));
        if (std::string(how) == "SIGTERM") {
            kill(program.Pid(), SIGTERM);
        } else {
            ASSERT_TRUE(x.RequestClose(program.Pid()));
        }
        EXPECT_EQ(program.Wait(), 0);
        EXPECT_EQ(program.Stderr(), "");
    }
}

TEST(Ending, SigtermDuringAStreamOfMovesExitsWithZero)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), {});
        ASSERT_TRUE(WaitUntil([&] { return Shown(x); }));
        x.MovePointer(100, 100);
        x.Button(1, true);
        for (int i = 0; i < 2000; ++i) {
            x.MovePointer(100 + i % 500, 100 + (i / 5) % 300);
            if (i == 1000 + round * 150) kill(program.Pid(), SIGTERM);
        }
        EXPECT_EQ(program.Wait(), 0);
    }
}
