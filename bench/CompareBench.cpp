// This build's program against another build's (the path given first), where
// a user would see or feel a difference, in one run on one Xvfb server per
// screen size, in turns of a fresh program each (the other build, this one,
// then this one, the other, ...) so that load falls on both alike:
//   1 move to pixel: 250 moves during a stroke, each until its pixel is on the screen.
//   5 start to full pattern: process start until the whole pattern is on the screen.
//   7 peak memory: the process's peak resident set after those moves.
// Then, at 1280x720 and 800x480, the whole screen once the pattern is up and
// again after the same strokes, byte for byte, and the reports of those
// strokes, written into the directory given second as
// report-{before,after}-WxH.json for the caller to compare with their times
// masked. Usage: bench_compare OTHER_BINARY OUT_DIR [TURNS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "pattern/PatternGeometry.h"
#include "tests/e2e/XSession.h"

using Clock = std::chrono::steady_clock;

namespace {

// The pattern's colours, 0x00RRGGBB, as the tests' oracle has them.
constexpr std::uint32_t kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kGreen = 0x005700;

double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::uint32_t Pixel(Display* d, int x, int y)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    const std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

bool WaitPixel(Display* d, int x, int y, std::uint32_t colour)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Pixel(d, x, y) != colour) {
        if (Clock::now() > end) {
            return false;
        }
    }
    return true;
}

double PeakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return -1;
}

// One build: its program's path and what it measured.
struct Build {
    std::string name, binary;
    std::vector<double> starts, moves, peaks;
    std::string Directory() const { return binary.substr(0, binary.rfind('/')); }
};

struct Screen {
    e2e::XServer& x;
    int w, h;
    // A pixel of the top tolerance line: it is drawn once the pattern is.
    int ProbeY() const { return ((h * 205) >> 12) - 10 * h / 1000; }
};

// A clean row below the centre, found on the screen itself: 250 spots of
// dark green with dark green either side.
std::vector<int> CleanSpots(e2e::XServer& x, int w, int& row, int startRow)
{
    for (row = startRow; row < startRow + 200; ++row) {
        const std::vector<std::uint32_t> line = x.Grab(RECT{0, row, w, row + 1});
        std::vector<int> spots;
        for (int px = w / 10; px < w * 9 / 10 && spots.size() < 250; px += 4) {
            bool clean = true;
            for (int dx = -2; dx <= 2; ++dx) {
                clean = clean && line[static_cast<std::size_t>(px + dx)] == kGreen;
            }
            if (clean) {
                spots.push_back(px);
            }
        }
        if (spots.size() >= 200) {
            return spots;
        }
    }
    return {};
}

void Quit(const Screen& s, e2e::Program& program)
{
    XTestFakeMotionEvent(s.x.Connection(), 0, s.w / 2, s.h / 3, CurrentTime);
    s.x.PressKey("Escape");
    s.x.PressKey("Escape");
    program.Wait();
}

// One turn of one build: start, 250 moves, peak memory, end.
void Turn(const Screen& s, Build& b, int& row, std::vector<int>& spots)
{
    Display* d = s.x.Connection();
    const auto t0 = Clock::now();
    e2e::Program program(s.x.Name(), {}, b.Directory(), {}, b.binary);
    WaitPixel(d, 5, s.ProbeY(), kYellow);
    b.starts.push_back(MsSince(t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (spots.empty()) {
        spots = CleanSpots(s.x, s.w, row, s.h / 2 + s.h / 8);
    }
    XTestFakeMotionEvent(d, 0, spots[0] - 40, row, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int spot : spots) {
        const auto t = Clock::now();
        XTestFakeMotionEvent(d, 0, spot, row, CurrentTime);
        XFlush(d);
        WaitPixel(d, spot, row, kWhite);
        b.moves.push_back(MsSince(t));
    }
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    b.peaks.push_back(PeakMiB(program.Pid()));
    Quit(s, program);
    // The server takes a while to release the last client's framebuffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

void PrintFigures(const std::string& size, const Build& before, const Build& after)
{
    auto row = [&](const char* figure, double now, double then, const char* unit) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%.3f %s", now, unit);
        std::snprintf(b, sizeof b, "%.3f %s", then, unit);
        bench::PrintRow(figure, size, a, "the build before", b, now / then, "<= 1.05 x before", now <= 1.05 * then);
    };
    row("1 move to pixel, median", Median(after.moves), Median(before.moves), "ms");
    row("5 start to full pattern", Median(after.starts), Median(before.starts), "ms");
    row("7 peak memory (RSS)", Median(after.peaks), Median(before.peaks), "MiB");
}

void MeasureSize(int w, int h, int turns, Build& before, Build& after)
{
    e2e::XServer x(w, h);
    const Screen s{x, w, h};
    before.starts.clear(), before.moves.clear(), before.peaks.clear();
    after.starts.clear(), after.moves.clear(), after.peaks.clear();
    int row = 0;
    std::vector<int> spots;
    for (int turn = 0; turn < turns; ++turn) {
        // ABBA: neither build always goes first.
        Build& first = turn % 2 == 0 ? before : after;
        Build& second = turn % 2 == 0 ? after : before;
        Turn(s, first, row, spots);
        Turn(s, second, row, spots);
    }
    PrintFigures(bench::SizeName(w, h), before, after);
}

// The same strokes for both builds: a trace along a vertical and a horizontal
// line, a few pixels off each, a free stroke across the screen, and a hold.
void Strokes(e2e::XServer& x, int w, int h)
{
    const auto lines = pattern::ReferenceLines(w, h, 10);
    auto slowly = [&](CPoint from, CPoint to, int steps) {
        x.MovePointer(from.x, from.y);
        x.Button(1, true);
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            x.MovePointer(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        }
        x.Button(1, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    const int v = lines[2].position + 2, hz = lines[6].position - 3;
    slowly({v, h / 5}, {v, h * 3 / 4}, 60);
    slowly({w / 5, hz}, {w * 3 / 4, hz}, 60);
    slowly({w / 7, h * 6 / 7}, {w * 6 / 7, h / 7}, 80);
    slowly({w / 3, h * 2 / 3}, {w / 3, h * 2 / 3}, 40);
}

// The whole screen, once it has stopped changing.
std::vector<std::uint32_t> Settled(e2e::XServer& x, int w, int h)
{
    std::vector<std::uint32_t> last = x.Grab(RECT{0, 0, w, h});
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<std::uint32_t> now = x.Grab(RECT{0, 0, w, h});
        if (now == last) {
            return now;
        }
        last = std::move(now);
    }
    return last;
}

void WritePpm(const std::string& path, const std::vector<std::uint32_t>& p, int w, int h)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (std::uint32_t c : p) {
        const char rgb[3] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
        out.write(rgb, 3);
    }
}

bool ComparePixels(const char* what, const std::string& size, const std::vector<std::uint32_t>& a,
                   const std::vector<std::uint32_t>& b, int w)
{
    std::size_t differ = 0, first = a.size();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            first = std::min(first, i);
            ++differ;
        }
    }
    if (differ == 0 && a.size() == b.size()) {
        std::printf("pixels %-14s %-9s identical (%zu pixels)\n", what, size.c_str(), a.size());
        return true;
    }
    std::printf("pixels %-14s %-9s DIFFER in %zu pixels, first at (%zu,%zu): before %06x after %06x\n", what,
                size.c_str(), differ, first % static_cast<std::size_t>(w), first / static_cast<std::size_t>(w),
                a[first], b[first]);
    return false;
}

// One build's screens at one size: the pattern, then after the strokes.
std::vector<std::vector<std::uint32_t>> Screens(const Build& b, int w, int h, const std::string& outDir)
{
    e2e::XServer x(w, h);
    const std::string size = bench::SizeName(w, h);
    e2e::Program program(x.Name(), {"--report", outDir + "/report-" + b.name + "-" + size + ".json"}, b.Directory(),
                         {}, b.binary);
    const Screen s{x, w, h};
    WaitPixel(x.Connection(), 5, s.ProbeY(), kYellow);
    std::vector<std::vector<std::uint32_t>> shots{Settled(x, w, h)};
    Strokes(x, w, h);
    shots.push_back(Settled(x, w, h));
    x.MovePointer(w / 2, h / 3);
    x.PressKey("Escape");
    x.PressKey("Escape");
    program.Wait();
    WritePpm(outDir + "/pattern-" + b.name + "-" + size + ".ppm", shots[0], w, h);
    WritePpm(outDir + "/strokes-" + b.name + "-" + size + ".ppm", shots[1], w, h);
    return shots;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_compare OTHER_BINARY OUT_DIR [TURNS]\n");
        return 2;
    }
    const int turns = argc > 3 ? std::atoi(argv[3]) : 10;
    Build before{"before", argv[1], {}, {}, {}}, after{"after", TOUCHTEST_BINARY, {}, {}, {}};
    bool same = true;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}}) {
        const auto a = Screens(before, w, h, argv[2]), b = Screens(after, w, h, argv[2]);
        same = ComparePixels("full pattern", bench::SizeName(w, h), a[0], b[0], w) && same;
        same = ComparePixels("after strokes", bench::SizeName(w, h), a[1], b[1], w) && same;
    }
    bench::PrintHeader();
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{7680, 4320}}) {
        MeasureSize(w, h, turns, before, after);
    }
    return same ? 0 : 1;
}
