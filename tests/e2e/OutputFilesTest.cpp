// The program's outputs, end to end: a report to a device or a FIFO is written
// into and the node stays, a write error is one line and a failed status, a
// FIFO nothing reads or writes is an error and never a wait, and two outputs
// in one place, or an output over the report being replayed, are refused
// before anything runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "check/Check.h"
#include "check/Verdict.h"
#include "report/Report.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileNodes.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using testing_support::MakeDevice;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TypeOf;

namespace {

// The X server, the report that CheckReport builds and the area grabbed in RunAndEnd share this
// size.
constexpr int W = 640, H = 480;

// Counts newlines, not pieces of text, so an expected 1 also requires that the message ends its
// line: "error" gives 0 and "error\n" gives 1.
long Lines(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// The report of a check not yet begun, which --replay judges and writes JUnit for.
std::string CheckReport()
{
    // 640 pixels over 160 mm and 480 over 120 mm are both 4 pixels to the millimetre, so the
    // made-up screen has square pixels.
    const measure::Screen screen{W, H, 10, measure::PhysicalSize::FromMillimetres({160, 120}, W, H)};
    measure::Session session(screen);
    check::Check check(screen, {}, {0, 0});
    const report::ReportAdditions additions = check::CheckAdditions(check, session);
    return report::ReportJson(session, report::NumberedScreen{1, {{0, 0, W, H}, "A"}}, {}, &additions);
}

class OutputNodes : public ::testing::Test {
protected:
    // Runs a session with `arguments`, ends it with `escapes` presses of Escape,
    // and gives its exit status; `drain` runs while it ends.
    int RunAndEnd(
        const std::vector<std::string>& arguments, int escapes, const std::function<void()>& drain = [] {})
    {
        // Each run replaces the program of the run before, so `program->Stderr()` in a test speaks
        // of the latest run only.
        program = std::make_unique<Program>(x.Name(), arguments);
        // Any yellow pixel means the window is drawn; a key pressed sooner could find no window to
        // go to. This is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<std::uint32_t> p = x.Grab(RECT{0, 0, W, H});
            return std::count(p.begin(), p.end(), testing_support::kYellow) > 0;
        })) << program->Stderr();
        for (int i = 0; i < escapes; ++i) {
            x.PressKey("Escape");
        }
        // Draining goes on while the program runs, since a pipe holds a limited amount and a
        // writer that fills it blocks until someone reads.
        WaitUntil([&] {
            drain();
            return !program->Running();
        });
        // The program can write its last bytes and exit between a drain and the check that follows
        // it, so what is left is collected here.
        drain();
        return program->Wait();
    }

    // Members are destroyed in reverse order, so the program goes first, then the X server it is
    // connected to, then the directory it writes in.
    TempDir dir;
    XServer x{W, H};
    std::unique_ptr<Program> program;
};

}  // namespace

TEST(OutputPaths, TwoOutputsOrAnOutputAndTheInputInOnePlaceAreRefusedBeforeAnythingRuns)
{
    TempDir dir;
    const std::string report = dir.Write("report.json", CheckReport());
    const std::string fresh = dir.File("fresh.xml");
    // The link's target is relative and so resolves inside the test's directory. With the hard
    // link, the report now has three names.
    std::filesystem::create_symlink("report.json", dir.File("link.json"));
    std::filesystem::create_hard_link(report, dir.File("hard.json"));
    std::filesystem::create_directory(dir.File("sub"));
    // Comparing the words alone would catch only some of these: the others meet through `sub/..`,
    // a symbolic link, or a symbolic and a hard link to one file. `sub` has to exist for the path
    // through it to resolve.
    const std::vector<std::string> cases[] = {
        {"--check", "--report", fresh, "--junit", fresh},
        {"--check", "--report", fresh, "--junit", dir.File("sub/../fresh.xml")},
        {"--check", "--report", dir.File("link.json"), "--junit", report},
        {"--check", "--report", "-", "--junit", "-"},
        {"--replay", report, "--junit", report},
        {"--replay", dir.File("link.json"), "--junit", dir.File("hard.json")},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string shown;
        for (const std::string& word : arguments) {
            shown += word + " ";
        }
        SCOPED_TRACE(shown);
        // No display is given, so status 2 also shows that the refusal comes before a display is
        // looked for; a plain start without one ends with 4.
        Program program("", arguments);
        EXPECT_EQ(program.Wait(), 2);
        const std::string err = program.Stderr();
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("name"), std::string::npos) << err;
        // The expected text is built afresh, so CheckReport has to give the same text at every
        // call.
        EXPECT_EQ(ReadFile(report), CheckReport()) << "the replayed report is left as it was";
        EXPECT_FALSE(std::filesystem::exists(fresh));
    }
}

TEST(OutputPaths, AReplayOfAFifoIsOneLineAndNoWait)
{
    TempDir dir;
    const std::string fifo = dir.File("fifo");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Program replay("", {"--replay", fifo});
    EXPECT_EQ(replay.Wait(), 2) << "a FIFO nothing writes to is no wait";
    EXPECT_EQ(replay.Stderr(), "touchtest: cannot replay '" + fifo + "': not a regular file of at most 512 MiB\n");
}

TEST_F(OutputNodes, AReportToADeviceIsWrittenIntoAndAWriteErrorFails)
{
    ASSERT_TRUE(x.Ok());
    // Minor numbers 3 and 7 are Linux's null and full memory devices. The nodes lie in the test's
    // directory, so a report that replaced its target would not touch the machine's /dev.
    const std::string null = MakeDevice(dir, "null", 3), full = MakeDevice(dir, "full", 7);
    if (null.empty() || full.empty()) {
        GTEST_SKIP() << "device nodes cannot be made and opened here (mknod needs root, and a file system "
                        "with devices): "
                     << std::strerror(errno);
    }
    EXPECT_EQ(RunAndEnd({"--report", null}, 1), 0) << program->Stderr();
    EXPECT_EQ(program->Stderr(), "");
    // A report written beside its target and renamed over it would leave a regular file here.
    EXPECT_EQ(TypeOf(null), S_IFCHR);
    // The same write error ends a plain session with 1 but a check with its own could-not-run
    // status, and the check takes two presses of Escape to end.
    const struct {
        std::vector<std::string> arguments;
        int escapes, status;
    } failures[] = {
        {{"--report", full}, 1, 1},
        {{"--check", "--report", full}, 2, check::kExitCouldNotRun},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(RunAndEnd(c.arguments, c.escapes), c.status);
        const std::string err = program->Stderr();
        EXPECT_EQ(Lines(err), 1) << err;
        EXPECT_NE(err.find("report could not be written to '" + full + "': cannot write the file: No space left"),
                  std::string::npos)
            << err;
        EXPECT_EQ(TypeOf(full), S_IFCHR);
    }
    // The two entries are the device nodes, so a temporary file left by a failed write would make
    // it three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "nothing else is left";
}

TEST_F(OutputNodes, AReportToAFifoReachesItsReaderAndWithoutOneFailsWithOneLine)
{
    ASSERT_TRUE(x.Ok());
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody has the FIFO open for reading yet, so the write has to fail at once instead of
    // blocking in open.
    EXPECT_EQ(RunAndEnd({"--report", fifo}, 1), 1);
    EXPECT_EQ(program->Stderr(),
              "touchtest: the report could not be written to '" + fifo + "': nothing reads from it\n");
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    // Without O_NONBLOCK this open would wait for a writer that starts only later, and the reads
    // in `drain` would block. O_CLOEXEC keeps the program from inheriting the reading end and so
    // counting as its own reader.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string got;
    const auto drain = [&] {
        char buffer[4096];
        // The loop stops at 0, when no writer has the FIFO open, and at -1, when it is merely
        // empty; the next call picks up whatever came since.
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(n));
        }
    };
    EXPECT_EQ(RunAndEnd({"--report", fifo}, 1, drain), 0) << program->Stderr();
    close(reader);
    // With exceptions turned off, text that is not JSON gives a discarded value, and the next line
    // can then print it.
    const nlohmann::json report = nlohmann::json::parse(got, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << got;
    EXPECT_EQ(report["strokes"].size(), 0u);
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);
}
