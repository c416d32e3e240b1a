// End-to-end figures: the real program in Xvfb, driven by XTest, read back with
// XGetImage.
//   1 move to pixel: a motion during a stroke until its pixel is on the screen.
//   3 burst: 5,000 moves at once; from the last until all are drawn.
//   5 start: process start until the whole pattern is on the screen.
//   6 idle: CPU time and context switches of every thread over a quiet spell.
//   7 peak memory: the process's peak resident set.
//   8 move to pixel against the build before measuring, when
//     TOUCHTEST_BASELINE_BINARY names that build's program.
// The shared screen first: it brings the test support before Xlib.
#include "bench/XScreen.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "tests/e2e/XSession.h"

using namespace bench;

namespace {

// Every thread's CPU time (clock ticks) and context switches.
struct Usage {
    long long ticks = 0;
    long long switches = 0;
};

Usage ReadUsage(pid_t pid)
{
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (!tasks) {
        return u;
    }
    while (dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        std::ifstream stat(dir + "/" + e->d_name + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string f;
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14 || i == 15) {
                u.ticks += std::stoll(f);
            }
        }
        std::ifstream status(dir + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                u.switches += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    closedir(tasks);
    return u;
}

// 5: start, against a start of the same executable that opens no display.
void StartFigure(const TestScreen& s)
{
    std::vector<double> starts, baselines;
    for (int i = 0; i < 7; ++i) {
        auto t0 = Clock::now();
        e2e::Program version(s.x.Name(), {"--version"});
        version.Wait();
        baselines.push_back(MsSince(t0));
        auto t1 = Clock::now();
        e2e::Program program(s.x.Name(), {}, TOUCHTEST_BINARY_DIR);
        s.WaitForPattern();
        starts.push_back(MsSince(t1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.Quit(program, 1);
        // The server takes a while to release the last client's framebuffer.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const double start = Percentile(starts, 0.5), startBase = Percentile(baselines, 0.5);
    const double startGoal = s.w == 1920 ? 60 : s.w == 3840 ? 150 : 1e9;
    bench::PrintRow("5 start to full pattern", s.size, bench::Ms(start), "start of the same program, no display",
                    bench::Ms(startBase), start / startBase,
                    s.w == 1920   ? "<= 60 ms"
                    : s.w == 3840 ? "<= 150 ms"
                                  : "(none)",
                    start <= startGoal);
}

// 6: CPU time and context switches over a quiet spell of `seconds`.
void IdleFigure(const TestScreen& s, const e2e::Program& program, int seconds)
{
    const Usage before = ReadUsage(program.Pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage after = ReadUsage(program.Pid());
    const long long ticks = after.ticks - before.ticks, switches = after.switches - before.switches;
    const std::string spell = "6 idle " + std::to_string(seconds) + " s: ";
    bench::PrintRow(spell + "CPU time", s.size, std::to_string(ticks * 1000 / sysconf(_SC_CLK_TCK)) + " ms",
                    "none: absolute", "0", -1, "0", ticks == 0);
    bench::PrintRow(spell + "context switches", s.size, std::to_string(switches), "none: absolute", "0", -1, "0",
                    switches == 0);
}

// 1: a move during a stroke until its pixel is on the screen, against reading
// one pixel back. Leaves the stroke going, for the burst.
void MoveFigure(const TestScreen& s, int row, const std::vector<int>& spots)
{
    std::vector<double> moves, reads;
    TimeMoves(s, row, spots, moves, reads);
    const double median = Percentile(moves, 0.5), p99 = Percentile(moves, 0.99), read = Percentile(reads, 0.5);
    bench::PrintRow("1 move to pixel, median", s.size, bench::Ms(median), "reading one pixel back", bench::Ms(read),
                    median / read, "<= 0.5 ms", median <= 0.5);
    bench::PrintRow("1 move to pixel, p99 (" + std::to_string(moves.size()) + ")", s.size, bench::Ms(p99),
                    "reading one pixel back", bench::Ms(read), p99 / read, "<= 1 ms", p99 <= 1.0);
}

// 3: a burst of 5,000 moves as a finger makes them, a pixel or two each, along
// a clean row and back, ending on a fresh spot; from the last until all are
// drawn, against injecting them. Ends the stroke.
void BurstFigure(const TestScreen& s, int row, const std::vector<int>& spots)
{
    const int burstRow = row + 20;
    const int left = spots.front(), span = spots.back() - spots.front();
    auto inject = Clock::now();
    for (int i = 0; i < 4999; ++i) {
        const int step = i % (2 * span);
        XTestFakeMotionEvent(s.d, 0, left + (step < span ? step : 2 * span - step), burstRow - (i / 7) % 3,
                             CurrentTime);
    }
    const int endX = spots[spots.size() / 2], endY = burstRow + 12;
    XTestFakeMotionEvent(s.d, 0, endX, endY, CurrentTime);
    XSync(s.d, False);
    const double injected = MsSince(inject);
    auto drain = Clock::now();
    WaitPixel(s.d, endX, endY, testing_support::kWhite);
    const double burst = MsSince(drain);
    bench::PrintRow("3 burst of 5000 moves", s.size, bench::Ms(burst), "injecting the 5000 moves", bench::Ms(injected),
                    burst / injected, "<= 30 ms", burst <= 30);
    XTestFakeButtonEvent(s.d, 1, False, CurrentTime);
    XSync(s.d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// 8: move to pixel in this build, which measures every stroke, against the
// build named by TOUCHTEST_BASELINE_BINARY (the one before measuring), in
// turns of a fresh program each, so that both see the same server and load.
void MoveAgainstBaselineFigure(const TestScreen& s, int row, const std::vector<int>& spots, const std::string& baseline)
{
    const std::string baselineDir = baseline.substr(0, baseline.rfind('/'));
    std::vector<double> current, before, reads;
    for (int turn = 0; turn < 6; ++turn) {
        const bool isBaseline = turn % 2 == 1;
        e2e::Program program(s.x.Name(), {}, isBaseline ? baselineDir : TOUCHTEST_BINARY_DIR, {},
                             isBaseline ? baseline : "");
        s.WaitForPattern();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TimeMoves(s, row, spots, isBaseline ? before : current, reads);
        XTestFakeButtonEvent(s.d, 1, False, CurrentTime);
        XSync(s.d, False);
        s.Quit(program, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    const double now = Percentile(current, 0.5), then = Percentile(before, 0.5);
    bench::PrintRow("8 move to pixel, measuring", s.size, bench::Ms(now), "the build before measuring", bench::Ms(then),
                    now / then, "<= 1.1 x before", now <= 1.1 * then);
}

// 7: the process's peak resident set, against one framebuffer.
void MemoryFigure(const TestScreen& s, const e2e::Program& program)
{
    const double peakMiB = static_cast<double>(PeakKiB(program.Pid())) / 1024.0;
    const double frameMiB = static_cast<double>(s.w) * s.h * 4 / (1024.0 * 1024.0);
    char peakText[32], frameText[32];
    std::snprintf(peakText, sizeof peakText, "%.1f MiB", peakMiB);
    std::snprintf(frameText, sizeof frameText, "%.1f MiB", frameMiB);
    bench::PrintRow("7 peak memory (RSS)", s.size, peakText, "one framebuffer", frameText, peakMiB / frameMiB,
                    "<= framebuffer + 16 MiB", peakMiB <= frameMiB + 16);
}

// Every figure at one screen size, in a server of its own: the starts first,
// then one running program for the rest.
void MeasureSize(int w, int h, int idleSeconds)
{
    e2e::XServer x(w, h);
    const TestScreen s{x, x.Connection(), w, h, bench::SizeName(w, h)};
    StartFigure(s);

    e2e::Program program(x.Name(), {}, TOUCHTEST_BINARY_DIR);
    s.WaitForPattern();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    IdleFigure(s, program, idleSeconds);
    int row = 0;
    const std::vector<int> spots = CleanSpots(w, h, row);
    MoveFigure(s, row, spots);
    BurstFigure(s, row, spots);
    MemoryFigure(s, program);
    s.Quit(program, 2);
    if (const char* baseline = std::getenv("TOUCHTEST_BASELINE_BINARY"); baseline && *baseline) {
        MoveAgainstBaselineFigure(s, row, spots, baseline);
    }
}

}  // namespace

int main()
{
    const int idleSeconds = std::getenv("IDLE_SECONDS") ? std::atoi(std::getenv("IDLE_SECONDS")) : 30;
    bench::PrintHeader();
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{7680, 4320}}) {
        MeasureSize(w, h, idleSeconds);
    }
    return 0;
}
