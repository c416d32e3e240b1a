// Every way the program is asked to end, also under a stream of input, ends it
// cleanly with status 0; and the table of exit statuses the program documents,
// row by row, each from a real run with its status and its report's state.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/NativeWindow.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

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

namespace {

// How a row's run is ended once its window shows; kItself: the program ends
// alone (before any window, or at its timeout).
enum class EndBy { kItself, kEscape, kEscapeTwice, kSigterm, kSighup, kCloseRequest };

struct StatusRow {
    const char* name;
    bool display;  // on an X server, else with no display at all
    std::vector<std::string> arguments;  // "REPORT": the report's path; "FIFO": a FIFO nothing reads
    EndBy end;
    int status;
    const char* state;  // the report's "state", and a check's "check.state"; null: no report is left
};

const std::vector<std::string> kCheck{"--check", "--allow-mouse", "--contacts", "0"};

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

class StatusTable : public ::testing::Test {
protected:
    // Runs `row` and checks its status, its report's state and a check's own.
    void Run(const StatusRow& row)
    {
        std::filesystem::remove(report);
        std::vector<std::string> arguments = row.arguments;
        std::replace(arguments.begin(), arguments.end(), std::string("REPORT"), report);
        std::replace(arguments.begin(), arguments.end(), std::string("FIFO"), fifo);
        Program program(row.display ? x.Name() : "", arguments);
        if (row.end != EndBy::kItself) {
            ASSERT_TRUE(WaitUntil([&] {
                const std::vector<std::uint32_t> p = x.Grab(RECT{0, 0, W, H});
                return std::count(p.begin(), p.end(), testing_support::kYellow) > 0;
            })) << program.Stderr();
        }
        End(row.end, program);
        ASSERT_EQ(program.Wait(), row.status) << program.Stderr();
        if (!row.state) {
            EXPECT_FALSE(std::filesystem::exists(report));
            return;
        }
        const nlohmann::json r = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
        ASSERT_FALSE(r.is_discarded()) << program.Stderr();
        const std::string state = row.state;
        EXPECT_EQ(r.value("state", ""), state);
        if (r.contains("check")) {
            EXPECT_EQ(r["check"].value("state", ""), state == "complete" ? "done" : state);
            // Replay reads the check's end back and comes to the same status.
            Program replay("", {"--replay", report});
            EXPECT_EQ(replay.Wait(), row.status) << replay.Stderr();
        }
    }

    void End(EndBy end, Program& program)
    {
        switch (end) {
        case EndBy::kEscapeTwice: x.PressKey("Escape"); [[fallthrough]];
        case EndBy::kEscape: x.PressKey("Escape"); break;
        case EndBy::kSigterm: kill(program.Pid(), SIGTERM); break;
        case EndBy::kSighup: kill(program.Pid(), SIGHUP); break;
        case EndBy::kCloseRequest: ASSERT_TRUE(x.RequestClose(program.Pid())); break;
        case EndBy::kItself: break;
        }
    }

    testing_support::TempDir dir;
    const std::string report = dir.File("report.json");
    const std::string fifo = dir.File("fifo");
    XServer x{W, H};
};

}  // namespace

// 0 a normal end or PASS, 1 FAIL or a free session's report not written, 2 a
// usage error, 3 a check aborted, timed out or interrupted, 4 could not run.
// A check's PASS (0) and FAIL (1) are the check's own tests'.
TEST_F(StatusTable, EveryRowIsWhatARealRunGives)
{
    ASSERT_TRUE(x.Ok());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::string> free{"--report", "REPORT"};
    const std::vector<std::string> check = With(kCheck, free);
    const StatusRow rows[] = {
        {"free session, Escape", true, free, EndBy::kEscape, 0, "complete"},
        {"free session, close request", true, free, EndBy::kCloseRequest, 0, "complete"},
        {"free session, SIGTERM", true, free, EndBy::kSigterm, 0, "interrupted"},
        {"free session, SIGHUP", true, free, EndBy::kSighup, 0, "interrupted"},
        {"free session, report not written", true, {"--report", "FIFO"}, EndBy::kEscape, 1, nullptr},
        {"usage error", true, {"--no-such-option"}, EndBy::kItself, 2, nullptr},
        {"check, Escape twice", true, check, EndBy::kEscapeTwice, 3, "aborted"},
        {"check, close request", true, check, EndBy::kCloseRequest, 3, "aborted"},
        {"check, timed out", true, With(check, {"--timeout", "1"}), EndBy::kItself, 3, "timed out"},
        {"check, SIGTERM", true, check, EndBy::kSigterm, 3, "interrupted"},
        {"check, SIGHUP", true, check, EndBy::kSighup, 3, "interrupted"},
        {"check, report not written", true, With(kCheck, {"--report", "FIFO"}), EndBy::kEscapeTwice, 4, nullptr},
        {"check, no such screen", true, With(check, {"-3"}), EndBy::kItself, 4, nullptr},
        {"--map-touch, no such screen", true, {"--map-touch", "-3"}, EndBy::kItself, 4, nullptr},
        {"free session, no display", false, free, EndBy::kItself, 4, nullptr},
        {"check, no display", false, check, EndBy::kItself, 4, nullptr},
        {"--list-screens, no display", false, {"--list-screens"}, EndBy::kItself, 4, nullptr},
        {"--map-touch, no display", false, {"--map-touch"}, EndBy::kItself, 4, nullptr},
    };
    for (const StatusRow& row : rows) {
        SCOPED_TRACE(row.name);
        Run(row);
    }
}
