// Real-touch figures: touch injected through the touch rig into a private
// headless Weston, once through XWayland and once natively on Wayland.
//   8 touch to event: a touch motion until a do-nothing SDL client
//     (TouchProbe) has its finger event; the compositor's own delivery time,
//     the baseline of the next two.
//   8 touch to pixel: a touch motion during a stroke until its trace pixel is
//     in the program's window: read with XGetImage from the X server through
//     XWayland; natively, seen in the surface the moment the program commits it.
//   8 rig start: from starting the compositor until its touch rig answers and
//     XWayland takes an X connection (XWayland starts at the first one).
//   8 touch to commit: through XWayland, until XWayland commits that pixel to
//     the compositor (XWayland waits for the compositor's frame callbacks).
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"

#ifndef TOUCHPROBE_BINARY
#error "TOUCHPROBE_BINARY must name the do-nothing SDL client"
#endif

using namespace e2e;

namespace {

constexpr int W = 1920, H = 1080;
constexpr int kMoves = 250;
// Rows of the pattern with no line near them, and a run of 250 columns with
// none across them: each move's new trace pixel turns from green to white.
constexpr int kRow = 680, kFirstColumn = 600;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Time between moves: every move starts from a quiet system.
constexpr auto kSpacing = std::chrono::milliseconds(10);

long long NowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Stats {
    double median = 0;  // ms
    double p99 = 0;     // ms
    std::size_t count = 0;
};

std::optional<Stats> Summarise(std::vector<double> ms)
{
    if (ms.size() < kMoves) {
        return std::nullopt;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    return Stats{at(0.5), at(0.99), ms.size()};
}

// The moment of the probe's next event of `kind`, ns.
std::optional<long long> NextEvent(LineReader& lines, const std::string& kind, std::chrono::milliseconds timeout)
{
    while (std::optional<std::string> line = lines.Next(timeout)) {
        long long ns = 0;
        if (line->rfind(kind + " ", 0) == 0 && std::sscanf(line->c_str() + kind.size(), "%lld", &ns) == 1) {
            return ns;
        }
    }
    return std::nullopt;
}

std::optional<Stats> CompositorDelivery(Driver driver)
{
    WestonSession session({{W, H}});
    if (!session.Ok()) {
        std::fprintf(stderr, "%s\n", session.Diagnostics().c_str());
        return std::nullopt;
    }
    SessionProgram probe(session, driver, {}, TOUCHPROBE_BINARY);
    LineReader lines(probe.StdoutFd());
    // Touches go nowhere until the probe's window is shown.
    bool down = false;
    for (int attempt = 0; attempt < 100 && !down; ++attempt) {
        session.Down(1, {kFirstColumn, kRow});
        down = NextEvent(lines, "down", std::chrono::milliseconds(100)).has_value();
        if (!down) {
            session.Up(1);
        }
    }
    std::vector<double> ms;
    for (int k = 1; down && k <= kMoves; ++k) {
        std::this_thread::sleep_for(kSpacing);
        const long long t0 = NowNs();
        session.Motion(1, {kFirstColumn + k, kRow});
        const std::optional<long long> seen = NextEvent(lines, "motion", std::chrono::seconds(2));
        if (!seen) {
            break;
        }
        ms.push_back(static_cast<double>(*seen - t0) / 1e6);
    }
    if (!down) {
        std::fprintf(stderr, "touch bench: the probe never received a touch through %s\n%s", DriverName(driver),
                     probe.Stderr().c_str());
    }
    return Summarise(ms);
}

enum class Seen { InXServer, Committed };

// Two strokes of 2-pixel moves along a row; each move is timed until the
// trace pixel just behind its end is in the window (the one pixel every move
// turns white, whether the program lands the move on its pixel or a pixel
// short of it).
std::optional<Stats> TimeMoves(WestonSession& session, CPoint origin, Seen seen,
                               const std::function<std::uint32_t(CPoint)>& pixel)
{
    std::vector<double> ms;
    for (int stroke = 0; stroke < 2; ++stroke) {
        const int row = kRow + 10 * stroke;
        session.Down(1, {origin.x + kFirstColumn, origin.y + row});
        for (int k = 1; k <= kMoves / 2; ++k) {
            std::this_thread::sleep_for(kSpacing);
            const CPoint client{kFirstColumn + 2 * k - 1, row};
            const CPoint global{origin.x + client.x, origin.y + client.y};
            const long long t0 = NowNs();
            session.Motion(1, {global.x + 1, global.y});
            long long t1 = 0;
            if (seen == Seen::Committed) {
                session.Watch(global, kWhite);
                t1 = session.WaitSeen().value_or(0);
            } else {
                // Read back without a pause: the time to read one pixel is the resolution.
                while (pixel(client) != kWhite && NowNs() - t0 < 2000000000LL) {
                }
                t1 = pixel(client) == kWhite ? NowNs() : 0;
            }
            if (t1 == 0) {
                std::fprintf(stderr, "touch bench: the move to (%d, %d) never reached its pixel\n", client.x + 1, row);
                return std::nullopt;
            }
            ms.push_back(static_cast<double>(t1 - t0) / 1e6);
        }
        session.Up(1);
    }
    return Summarise(ms);
}

// Inject to pixel for the program; nullopt where it shows no window.
std::optional<Stats> ProgramToPixel(Driver driver, Seen seen)
{
    WestonSession session({{W, H}});
    if (!session.Ok()) {
        return std::nullopt;
    }
    SessionProgram program(session, driver, {});
    std::optional<XWindowOf> window;
    CPoint origin{0, 0};
    std::function<std::uint32_t(CPoint)> pixel = [&](CPoint client) { return session.At(client); };
    if (driver == Driver::XWayland) {
        window.emplace(session.XDisplay(), program.Pid());
        if (!WaitUntil([&] { return window->Find(); })) {
            return std::nullopt;
        }
        pixel = [&](CPoint client) {
            const std::vector<std::uint32_t> p = window->Grab(RECT{client.x, client.y, client.x + 1, client.y + 1});
            return p.empty() ? 0xFF000000 : p[0];
        };
    }
    // Shown by the compositor, not only drawn (until then a touch finds another
    // surface), and in its place for a while (a window may be moved once shown).
    const CPoint line{W / 2, kRow};
    auto placed = std::chrono::steady_clock::now();
    if (!WaitUntil([&] {
            const std::optional<RECT> area = window ? window->Area() : RECT{0, 0, W, H};
            const CPoint at = area ? CPoint{area->left, area->top} : origin;
            if (!(at == origin)) {
                origin = at;
                placed = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - placed >= std::chrono::milliseconds(150) &&
                   pixel(line) == kWhite && session.At({origin.x + line.x, origin.y + line.y}) == kWhite;
        })) {
        std::fprintf(stderr, "touch bench: no pattern from the program through %s\n%s", DriverName(driver),
                     program.Stderr().c_str());
        return std::nullopt;
    }
    return TimeMoves(session, origin, seen, pixel);
}

void PrintDriver(Driver driver)
{
    const std::string size = bench::SizeName(W, H);
    const std::string name = DriverName(driver);
    const double allowance = driver == Driver::XWayland ? 0.5 : 1.0;  // ms the program may add
    const std::optional<Stats> base = CompositorDelivery(driver);
    if (!base) {
        bench::PrintRow("8 touch to event, " + name, size, "unavailable", "none: absolute", "-", -1, "(baseline)",
                        false);
        return;
    }
    bench::PrintRow("8 touch to event, " + name + ", median", size, bench::Ms(base->median), "none: absolute", "-", -1,
                    "(baseline)", true);
    bench::PrintRow("8 touch to event, " + name + ", p99", size, bench::Ms(base->p99), "none: absolute", "-", -1,
                    "(baseline)", true);
    const std::optional<Stats> program =
        ProgramToPixel(driver, driver == Driver::XWayland ? Seen::InXServer : Seen::Committed);
    char goal[48];
    std::snprintf(goal, sizeof goal, "<= baseline + %.1f ms", allowance);
    if (!program) {
        bench::PrintRow("8 touch to pixel, " + name, size, "unavailable", "touch to event, do-nothing client",
                        bench::Ms(base->median), -1, goal, false);
        return;
    }
    bench::PrintRow("8 touch to pixel, " + name + ", median", size, bench::Ms(program->median),
                    "touch to event, do-nothing client", bench::Ms(base->median), program->median / base->median, goal,
                    program->median <= base->median + allowance);
    bench::PrintRow("8 touch to pixel, " + name + ", p99 (" + std::to_string(program->count) + ")", size,
                    bench::Ms(program->p99), "touch to event, do-nothing client", bench::Ms(base->p99),
                    program->p99 / base->p99, "(none)", true);
    if (driver == Driver::XWayland) {
        if (const std::optional<Stats> commit = ProgramToPixel(driver, Seen::Committed)) {
            bench::PrintRow("8 touch to commit, " + name + ", median", size, bench::Ms(commit->median),
                            "touch to event, do-nothing client", bench::Ms(base->median), commit->median / base->median,
                            "(none)", true);
        }
    }
}

}  // namespace

void PrintRigStart()
{
    const auto start = std::chrono::steady_clock::now();
    WestonSession session({{W, H}});
    Display* display = session.Ok() ? XOpenDisplay(session.XDisplay().c_str()) : nullptr;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (display) {
        XCloseDisplay(display);
    }
    bench::PrintRow("8 rig start", bench::SizeName(W, H), display ? bench::Ms(ms) : "failed", "none: absolute", "-", -1,
                    "<= 2 s", display && ms <= 2000);
}

int main()
{
    bench::PrintHeader();
    PrintRigStart();
    PrintDriver(Driver::XWayland);
    PrintDriver(Driver::Wayland);
    return 0;
}
