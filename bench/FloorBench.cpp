// The program against the floor a minimal SDL program sets (bench_floor_program,
// bench/MinimalProgram.cpp), in turns of a fresh program each in the same
// Xvfb, so that both see the same server and load:
//   9 move to pixel (median, p99): against the floor drawing the trace alone.
//   9 start to full pattern: against the floor with its Pango readout, until
//     its field is on the screen.
//   9 whole-frame puts at start: how many images covering the whole screen
//     the server received until the full frame showed (RECORD extension).
//   9 peak memory (VmHWM) at start and after the session of strokes (the
//     moves and a burst): against the floor with its Pango readout.
//   9 peak memory natively on Wayland: against the program through XWayland,
//     in the same Weston, at start and after a stroke of touch.
// FLOOR_PROGRAM names another build's program to measure in place of this one.
// The shared screen first: it brings the test support before Xlib.
#include "bench/XScreen.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/PutCounter.h"
#include "bench/Table.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"

#ifndef FLOOR_BINARY
#error "FLOOR_BINARY must name the minimal SDL program"
#endif

using namespace bench;

namespace {

// Turns of each program at each size: FLOOR_TURNS, 3 unless it says otherwise.
int TurnCount()
{
    const char* turns = std::getenv("FLOOR_TURNS");
    return turns && std::atoi(turns) > 0 ? std::atoi(turns) : 3;
}

enum class Kind { Program, Trace, Readout };

std::string ProgramBinary()
{
    const char* other = std::getenv("FLOOR_PROGRAM");
    return other && *other ? other : TOUCHTEST_BINARY;
}

struct Turns {
    std::vector<double> moves, starts;
    std::vector<double> startMiB, afterMiB;
    int mostWholePuts = 0;  // at the start of any turn
};

double MiB(long long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

std::string MiBText(double mib)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", mib);
    return text;
}

// The moves and a burst of 1,000 along the clean row, ending the stroke.
void Strokes(const TestScreen& s, int row, const std::vector<int>& spots, Turns& turns)
{
    std::vector<double> reads;
    TimeMoves(s, row, spots, turns.moves, reads);
    for (int i = 0; i < 1000; ++i) {
        XTestFakeMotionEvent(s.d, 0, spots[static_cast<std::size_t>(i) % spots.size()], row + 20 + i % 3, CurrentTime);
    }
    XTestFakeMotionEvent(s.d, 0, spots[spots.size() / 2], row + 32, CurrentTime);
    XSync(s.d, False);
    WaitPixel(s.d, spots[spots.size() / 2], row + 32, testing_support::kWhite);
    XTestFakeButtonEvent(s.d, 1, False, CurrentTime);
    XSync(s.d, False);
}

// One turn: a fresh program of `kind`, timed to its first full frame, its
// peak memory then, the strokes, and its peak memory after them.
void Turn(const TestScreen& s, Kind kind, int row, const std::vector<int>& spots, Turns& turns)
{
    const std::vector<std::string> arguments =
        kind == Kind::Readout ? std::vector<std::string>{"--readout"} : std::vector<std::string>{};
    PutCounter puts(s.x.Name(), s.w, s.h);
    const auto t0 = Clock::now();
    const std::string binary = kind != Kind::Program ? FLOOR_BINARY : ProgramBinary();
    e2e::Program program(s.x.Name(), arguments, binary.substr(0, binary.rfind('/')), {}, binary);
    kind == Kind::Program ? s.WaitForPattern() : s.WaitForField();
    turns.starts.push_back(MsSince(t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    turns.startMiB.push_back(MiB(PeakKiB(program.Pid())));
    turns.mostWholePuts = std::max(turns.mostWholePuts, puts.Ok() ? puts.TakeWholeFramePuts() : -1);
    Strokes(s, row, spots, turns);
    turns.afterMiB.push_back(MiB(PeakKiB(program.Pid())));
    s.Quit(program, 2);
    // The server takes a while to release the last client's framebuffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
}

void PrintMoves(const std::string& size, const Turns& program, const Turns& floor)
{
    const double median = Percentile(program.moves, 0.5), floorMedian = Percentile(floor.moves, 0.5);
    const double p99 = Percentile(program.moves, 0.99), floorP99 = Percentile(floor.moves, 0.99);
    const std::string baseline = "floor, trace alone";
    PrintRow("9 move to pixel, median", size, Ms(median), baseline, Ms(floorMedian), median / floorMedian,
             "<= 1.0 x floor", median <= floorMedian);
    PrintRow("9 move to pixel, p99 (" + std::to_string(program.moves.size()) + ")", size, Ms(p99), baseline,
             Ms(floorP99), p99 / floorP99, "<= 1.5 x floor", p99 <= 1.5 * floorP99);
}

void PrintStartAndMemory(const std::string& size, bool startGoal, const Turns& program, const Turns& floor)
{
    const std::string baseline = "floor with Pango readout";
    const double start = Percentile(program.starts, 0.5), floorStart = Percentile(floor.starts, 0.5);
    PrintRow("9 start to full pattern", size, Ms(start), baseline, Ms(floorStart), start / floorStart,
             startGoal ? "<= 1.0 x floor" : "(none)", !startGoal || start <= floorStart);
    PrintRow("9 whole-frame puts at start", size, std::to_string(program.mostWholePuts), baseline,
             std::to_string(floor.mostWholePuts), -1, "<= 1, most of any turn",
             program.mostWholePuts >= 0 && program.mostWholePuts <= 1);
    for (const bool after : {false, true}) {
        const double mib = Percentile(after ? program.afterMiB : program.startMiB, 0.5);
        const double floorMiB = Percentile(after ? floor.afterMiB : floor.startMiB, 0.5);
        PrintRow(after ? "9 peak memory, after strokes" : "9 peak memory, at start", size, MiBText(mib), baseline,
                 MiBText(floorMiB), mib / floorMiB, "<= floor + 2 MiB", mib <= floorMiB + 2);
    }
}

void MeasureSize(int w, int h)
{
    e2e::XServer x(w, h);
    if (!x.Ok()) {
        std::fprintf(stderr, "cannot start Xvfb at %dx%d\n", w, h);
        return;
    }
    const TestScreen s{x, x.Connection(), w, h, SizeName(w, h)};
    int row = 0;
    const std::vector<int> spots = CleanSpots(w, h, row);
    std::map<Kind, Turns> figures;
    for (int turn = 0, count = TurnCount(); turn < count; ++turn) {
        for (const Kind kind : {Kind::Program, Kind::Trace, Kind::Readout}) {
            Turn(s, kind, row, spots, figures[kind]);
        }
    }
    PrintMoves(s.size, figures[Kind::Program], figures[Kind::Trace]);
    PrintStartAndMemory(s.size, w <= 3840, figures[Kind::Program], figures[Kind::Readout]);
}

// The program's peak memory under `driver`, at its first full frame and
// after a stroke of touch; nullopt where it shows none.
std::optional<std::pair<double, double>> PeakUnderWeston(e2e::Driver driver)
{
    constexpr int kW = 1920, kH = 1080;
    e2e::WestonSession session({{kW, kH}});
    if (!session.Ok()) {
        std::fprintf(stderr, "%s\n", session.Diagnostics().c_str());
        return std::nullopt;
    }
    const std::string binary = ProgramBinary();
    e2e::SessionProgram program(session, driver, {}, binary, binary.substr(0, binary.rfind('/')));
    const CPoint probe{600, 680};  // the field, clear of every line
    if (!e2e::WaitUntil([&] { return session.At(probe) == testing_support::kGreen; })) {
        std::fprintf(stderr, "floor bench: no pattern through %s\n%s", e2e::DriverName(driver),
                     program.Stderr().c_str());
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double start = MiB(PeakKiB(program.Pid()));
    std::vector<CPoint> points;
    for (int i = 0; i < 240; ++i) {
        points.push_back({600 + i, 680});
    }
    session.Stroke(1, points);
    session.Sync();
    e2e::WaitUntil([&] { return session.At({830, 680}) == testing_support::kWhite; });
    return std::pair{start, MiB(PeakKiB(program.Pid()))};
}

void MeasureWayland()
{
    const auto x = PeakUnderWeston(e2e::Driver::XWayland);
    const auto native = PeakUnderWeston(e2e::Driver::Wayland);
    if (!x || !native) {
        PrintRow("9 peak memory, Wayland", "1920x1080", "unavailable", "through XWayland", "-", -1, "<= 1.2 x X11",
                 false);
        return;
    }
    PrintRow("9 peak memory, Wayland start", "1920x1080", MiBText(native->first), "through XWayland", MiBText(x->first),
             native->first / x->first, "<= 1.2 x X11", native->first <= 1.2 * x->first);
    PrintRow("9 peak memory, Wayland after", "1920x1080", MiBText(native->second), "through XWayland",
             MiBText(x->second), native->second / x->second, "<= 1.2 x X11", native->second <= 1.2 * x->second);
}

}  // namespace

int main()
{
    PrintHeader();
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}, std::pair{7680, 4320}}) {
        MeasureSize(w, h);
    }
    MeasureWayland();
    return 0;
}
