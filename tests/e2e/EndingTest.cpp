// Every way the program is asked to end, also under a stream of input, ends it
// cleanly with status 0.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/NativeWindow.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"

using namespace e2e;

namespace {

constexpr int W = 800, H = 600;

bool Shown(XServer& x)
{
    return x.Grab(testing_support::QuitBoxCorner(W, H))[0] == testing_support::kYellow;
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
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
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
            if (i == 1000 + round * 150) {
                kill(program.Pid(), SIGTERM);
            }
        }
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    }
}

// SDL wakes its event wait by sending an event to the window on a second
// connection; when the window has gone first, that request fails, and the
// failure is read only as SDL closes the connection on the way out.
TEST(Ending, ARequestFailingAsTheWindowSystemQuitsLeavesTheStatusZero)
{
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    EXPECT_EXIT(
        {
            setenv("DISPLAY", x.Name().c_str(), 1);
            std::string error;
            if (!platform::InitWindowSystem(error))
                std::_Exit(2);
            Display* late = XOpenDisplay(nullptr);
            if (!late)
                std::_Exit(3);
            const Window gone = XCreateSimpleWindow(late, DefaultRootWindow(late), 0, 0, 1, 1, 0, 0, 0);
            XDestroyWindow(late, gone);
            XEvent wakeUp{};
            wakeUp.xclient.type = ClientMessage;
            wakeUp.xclient.window = gone;
            wakeUp.xclient.format = 32;
            XSendEvent(late, gone, False, NoEventMask, &wakeUp);
            XFlush(late);
            platform::QuitWindowSystem();
            XCloseDisplay(late);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
