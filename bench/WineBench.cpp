// The Windows build under Wine against the least Win32 program doing the same
// (MinimalWin32.cpp), in one run on one private Xvfb, in alternating turns so
// that both see the same server and load:
//   start to full pattern: process start until the whole pattern (the floor's
//     field) is on the screen, Wine's server already running;
//   move to pixel: a move during a stroke until its pixel is on the screen.
// And the size of each .exe. touchtest.exe comes from the Windows tree
// (scripts/build.sh windows), built before this bench runs.
// The shared screen first: it brings the test support before Xlib.
#include "bench/XScreen.h"

#include <cstdlib>
#include <filesystem>

#include "bench/Table.h"
#include "tests/e2e/XSession.h"

using namespace bench;

namespace {

constexpr int W = 1024, H = 768;
constexpr int kTurns = 5;

// A fresh wineserver, detached from our output, so each start learns this
// server's screen and none is held open by a server of the last turn.
void FreshWine()
{
    std::filesystem::create_directories(WINE_BENCH_PREFIX);
    setenv("WINEPREFIX", WINE_BENCH_PREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "winemenubuilder.exe=d", 1);
    if (std::system("wineserver -k </dev/null >/dev/null 2>&1; wineserver -w </dev/null >/dev/null 2>&1; "
                    "wineserver -p </dev/null >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "bench_wine: wineserver did not start\n");
        std::exit(1);
    }
}

struct Figures {
    std::vector<double> starts, moves, reads;
};

// One turn of one program: its start, then its moves along the clean row.
void Turn(const TestScreen& s, const std::string& exe, bool floor, int row, const std::vector<int>& spots,
          Figures& figures)
{
    FreshWine();
    const auto t0 = Clock::now();
    e2e::Program program(s.x.Name(), {}, std::filesystem::temp_directory_path().string(), {"wine"}, exe);
    const std::uint32_t shown = floor ? testing_support::kGreen : testing_support::kYellow;
    e2e::WaitUntil([&] { return Pixel(s.d, s.ProbeX(), s.ProbeY()) == shown; }, std::chrono::seconds(120));
    figures.starts.push_back(MsSince(t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    TimeMoves(s, row, spots, figures.moves, figures.reads);
    XTestFakeButtonEvent(s.d, 1, False, CurrentTime);
    XSync(s.d, False);
    s.Quit(program, 1);
}

std::string MiB(const std::string& path)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(std::filesystem::file_size(path)) / (1 << 20));
    return text;
}

}  // namespace

int main()
{
    if (!std::filesystem::exists(TOUCHTEST_WINDOWS_EXE)) {
        std::fprintf(stderr, "bench_wine: no %s; build it first: scripts/build.sh windows\n", TOUCHTEST_WINDOWS_EXE);
        return 1;
    }
    e2e::XServer x(W, H);
    const TestScreen s{x, x.Connection(), W, H, bench::SizeName(W, H)};
    int row = 0;
    const std::vector<int> spots = CleanSpots(W, H, row);
    Figures program, floor, warmUp;
    Turn(s, FLOOR_WIN32_EXE, true, row, spots, warmUp);  // Wine makes its prefix on first use
    for (int turn = 0; turn < 2 * kTurns; ++turn) {
        const bool isFloor = turn % 2 == 1;
        Turn(s, isFloor ? FLOOR_WIN32_EXE : TOUCHTEST_WINDOWS_EXE, isFloor, row, spots, isFloor ? floor : program);
    }
    bench::PrintHeader();
    const double start = Percentile(program.starts, 0.5), floorStart = Percentile(floor.starts, 0.5);
    bench::PrintRow("Wine start to full pattern", s.size, bench::Ms(start), "the minimal Win32 program",
                    bench::Ms(floorStart), start / floorStart, "(none)", true);
    const double move = Percentile(program.moves, 0.5), floorMove = Percentile(floor.moves, 0.5);
    bench::PrintRow("Wine move to pixel, median", s.size, bench::Ms(move), "the minimal Win32 program",
                    bench::Ms(floorMove), move / floorMove, "(none)", true);
    const double p99 = Percentile(program.moves, 0.99), floorP99 = Percentile(floor.moves, 0.99);
    bench::PrintRow("Wine move to pixel, p99", s.size, bench::Ms(p99), "the minimal Win32 program",
                    bench::Ms(floorP99), p99 / floorP99, "(none)", true);
    bench::PrintRow("size of the .exe", "-", MiB(TOUCHTEST_WINDOWS_EXE), "the minimal Win32 program",
                    MiB(FLOOR_WIN32_EXE), -1, "(none)", true);
    // The last turn's wineserver ends with the bench.
    return std::system("wineserver -k </dev/null >/dev/null 2>&1") == 0 ? 0 : 1;
}
