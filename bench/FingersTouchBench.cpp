// Every finger its own trace, with real touch: the touch rig in a private
// headless Weston, through XWayland and natively.
//   11 burst of ten fingers: 10 fingers x 500 moves, ten motions a frame, from
//     the compositor having handled the last until the last finger's last
//     trace pixel is committed to it (through XWayland, also until it is in
//     the window, read from the X server); against the same burst's delivery
//     to a do-nothing SDL client (TouchProbe), from then until its last
//     event. Its goal: drawn within 30 ms after the last event reaches a client.
//   12 ten fingers at 120 Hz, per contact: frames of ten motions 8.3 ms
//     apart; in each, one finger in turn is timed from the frame sent until its
//     new trace pixel is in the window (read from the X server through
//     XWayland; natively, committed); against the probe's receipt of the
//     whole frame.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"
#include "window/ContactStrokes.h"

#ifndef TOUCHPROBE_BINARY
#error "TOUCHPROBE_BINARY must name the do-nothing SDL client"
#endif

using namespace e2e;

namespace {

constexpr int W = 1920, H = 1080;
constexpr int kFingers = 10, kMovesEach = 500, kRounds = 5;
constexpr int kFirstColumn = 150, kFirstRow = 200, kRowGap = 30;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTenthColour = 0xC0E080;  // the ninth after the primary's white
// The per-contact figure's strokes: rows and columns clear of the burst's and of the pattern's lines.
constexpr int kFrames = 180, kSecondRow = 600, kSecondColumn = 560;
constexpr auto kFrameSpacing = std::chrono::microseconds(8333);  // 120 Hz

long long NowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string At(int x, int y)
{
    return std::to_string(x) + " " + std::to_string(y);
}

// The moment of the probe's `count`th motion event from now, ns.
std::optional<long long> LastMotion(LineReader& lines, int count)
{
    long long ns = 0;
    while (count > 0) {
        const std::optional<std::string> line = lines.Next(std::chrono::seconds(2));
        if (!line) {
            return std::nullopt;
        }
        if (line->rfind("motion ", 0) == 0 && std::sscanf(line->c_str() + 7, "%lld", &ns) == 1) {
            --count;
        }
    }
    return ns;
}

// How a client shows the burst's end: the probe's last event; or the
// program's last trace pixel, committed to the compositor, and through
// XWayland also in the window, read from the X server (the program's part:
// XWayland commits its windows to the compositor at a pace of its own). The
// committed pixel's watch is set before the burst.
struct Client {
    LineReader* probe = nullptr;
    XWindowOf* window = nullptr;
};

struct BurstEnd {
    double shown = 0;                // ms: the probe's last event, or the pixel committed
    std::optional<double> inWindow;  // ms, through XWayland
};

// The moment the X server's window shows `colour` at `p`, read back every `pause`.
std::optional<long long> InWindow(XWindowOf& window, CPoint p, std::uint32_t colour,
                                  std::chrono::microseconds pause = std::chrono::microseconds(100))
{
    const long long start = NowNs();
    while (NowNs() - start < 2000000000LL) {
        const std::vector<std::uint32_t> at = window.Grab(RECT{p.x, p.y, p.x + 1, p.y + 1});
        if (!at.empty() && (at[0] & 0xFFFFFF) == colour) {
            return NowNs();
        }
        std::this_thread::sleep_for(pause);
    }
    return std::nullopt;
}

std::optional<BurstEnd> Burst(WestonSession& session, int round, Client client)
{
    const auto Row = [&](int k) { return kFirstRow + kRowGap * k + 4 * round; };
    std::string commands;
    for (int k = 0; k < kFingers; ++k) {
        commands += "down " + std::to_string(k + 1) + " " + At(kFirstColumn, Row(k)) + "\nframe\n";
    }
    session.Send(commands);
    session.Sync();
    commands.clear();
    for (int step = 1; step <= kMovesEach; ++step) {
        for (int k = 0; k < kFingers; ++k) {
            commands += "motion " + std::to_string(k + 1) + " " + At(kFirstColumn + step, Row(k)) + "\n";
        }
        commands += "frame\n";
    }
    const CPoint last{kFirstColumn + kMovesEach, Row(kFingers - 1)};
    if (!client.probe) {
        session.Watch(last, kTenthColour);
    }
    session.Send(commands);
    session.Sync();
    const long long handled = NowNs();
    const std::optional<long long> inWindow =
        client.window ? InWindow(*client.window, last, kTenthColour) : std::nullopt;
    const std::optional<long long> seen =
        client.probe ? LastMotion(*client.probe, kFingers * kMovesEach) : session.WaitSeen();
    commands.clear();
    for (int k = 0; k < kFingers; ++k) {
        commands += "up " + std::to_string(k + 1) + "\n";
    }
    session.Send(commands + "frame\n");
    session.Sync();
    if (!seen || (client.window && !inWindow)) {
        return std::nullopt;
    }
    const auto Since = [&](long long ns) { return static_cast<double>(std::max(0LL, ns - handled)) / 1e6; };
    BurstEnd end{Since(*seen), std::nullopt};
    if (inWindow) {
        end.inWindow = Since(*inWindow);
    }
    return end;
}

double Median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The trace colour of the kth finger to land, 0x00RRGGBB.
std::uint32_t FingerColour(int k)
{
    if (k == 0) {
        return kWhite;
    }
    const COLORREF c = window::kContactPalette[static_cast<std::size_t>(k - 1) % window::kContactPalette.size()];
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// How a client shows that a finger's move arrived: `arm` before its frame is
// sent, then `wait` for the moment (CLOCK_MONOTONIC, ns).
struct Arrival {
    std::function<void(CPoint, std::uint32_t)> arm;
    std::function<std::optional<long long>(CPoint, std::uint32_t)> wait;
};

// The per-contact median, ms: each frame moves every finger 2 pixels along
// its row, and one finger in turn is timed until the pixel just behind its new
// end shows its colour.
std::optional<double> PerContact(WestonSession& session, const Arrival& arrival)
{
    const auto Row = [](int k) { return kSecondRow + kRowGap * k; };
    std::string commands;
    for (int k = 0; k < kFingers; ++k) {
        commands += "down " + std::to_string(k + 1) + " " + At(kSecondColumn, Row(k)) + "\nframe\n";
    }
    session.Send(commands);
    session.Sync();
    std::vector<double> ms;
    for (int f = 1; f <= kFrames; ++f) {
        std::this_thread::sleep_for(kFrameSpacing);
        commands.clear();
        for (int k = 0; k < kFingers; ++k) {
            commands += "motion " + std::to_string(k + 1) + " " + At(kSecondColumn + 2 * f, Row(k)) + "\n";
        }
        const int k = f % kFingers;
        const CPoint pixel{kSecondColumn + 2 * f - 1, Row(k)};
        arrival.arm(pixel, FingerColour(k));
        const long long t0 = NowNs();
        session.Send(commands + "frame\n");
        const std::optional<long long> t1 = arrival.wait(pixel, FingerColour(k));
        if (!t1) {
            break;
        }
        ms.push_back(static_cast<double>(*t1 - t0) / 1e6);
    }
    commands.clear();
    for (int k = 0; k < kFingers; ++k) {
        commands += "up " + std::to_string(k + 1) + "\n";
    }
    session.Send(commands + "frame\n");
    session.Sync();
    if (ms.size() < static_cast<std::size_t>(kFrames)) {
        return std::nullopt;
    }
    return Median(ms);
}

struct Figures {
    std::optional<double> burst;       // ms, median
    std::optional<double> perContact;  // ms, median
};

// The probe's receipt of the burst and of the per-contact frames.
Figures Delivery(Driver driver)
{
    WestonSession session({{W, H}});
    if (!session.Ok()) {
        return {};
    }
    SessionProgram probe(session, driver, {}, TOUCHPROBE_BINARY);
    LineReader lines(probe.StdoutFd());
    // Touches go nowhere until the probe's window is shown.
    bool down = false;
    for (int attempt = 0; attempt < 100 && !down; ++attempt) {
        session.Down(1, {kFirstColumn, kFirstRow});
        down = lines.Next(std::chrono::milliseconds(100)).has_value();
        session.Up(1);
    }
    std::vector<double> ms;
    for (int round = 0; down && round < kRounds; ++round) {
        session.Sync();
        while (lines.Next(std::chrono::milliseconds(50))) {
        }
        if (const std::optional<BurstEnd> r = Burst(session, round, Client{&lines})) {
            ms.push_back(r->shown);
        }
    }
    Figures figures;
    if (!ms.empty()) {
        figures.burst = Median(ms);
    }
    session.Sync();
    while (down && lines.Next(std::chrono::milliseconds(50))) {
    }
    const Arrival frame{[](CPoint, std::uint32_t) {},
                        [&](CPoint, std::uint32_t) { return LastMotion(lines, kFingers); }};
    if (down) {
        figures.perContact = PerContact(session, frame);
    }
    return figures;
}

void Measure(Driver driver)
{
    WestonSession session({{W, H}});
    if (!session.Ok()) {
        std::fprintf(stderr, "%s\n", session.Diagnostics().c_str());
        return;
    }
    SessionProgram program(session, driver, {});
    // The program covers its output; it is ready once its pattern shows there for a while.
    const CPoint line{W / 2, 700};
    long long since = 0;
    const bool ready = WaitUntil([&] {
        if (session.At(line) != kWhite) {
            since = 0;
            return false;
        }
        since = since ? since : NowNs();
        return NowNs() - since > 150000000LL;
    });
    std::optional<XWindowOf> window;
    if (driver == Driver::XWayland) {
        window.emplace(session.XDisplay(), program.Pid());
        window->Find();
    }
    std::vector<double> rounds, inWindow;
    for (int round = 0; ready && round < kRounds; ++round) {
        if (const std::optional<BurstEnd> r = Burst(session, round, Client{nullptr, window ? &*window : nullptr})) {
            rounds.push_back(r->shown);
            if (r->inWindow) {
                inWindow.push_back(*r->inWindow);
            }
        }
    }
    const std::string figure = std::string("11 burst 10x500, ") + DriverName(driver);
    if (rounds.empty()) {
        std::fprintf(stderr, "fingers bench: nothing drawn through %s\n%s", DriverName(driver),
                     program.Stderr().c_str());
        return;
    }
    const double drawn = Median(rounds);
    // Natively the committed pixel; through XWayland the X server's, read back without a pause.
    const Arrival pixel{[&](CPoint p, std::uint32_t colour) {
                            if (!window) {
                                session.Watch(p, colour);
                            }
                        },
                        [&](CPoint p, std::uint32_t colour) -> std::optional<long long> {
                            if (!window) {
                                return session.WaitSeen();
                            }
                            return InWindow(*window, p, colour, std::chrono::microseconds(0));
                        }};
    const std::optional<double> perContact = PerContact(session, pixel);
    const Figures delivery = Delivery(driver);
    // Drawn within 30 ms after its last event, which reaches a client when it reaches the probe.
    const auto BurstRow = [&](const std::string& name, double ms) {
        bench::PrintRow(name, bench::SizeName(W, H), bench::Ms(ms), "an SDL client's delivery of it",
                        delivery.burst ? bench::Ms(*delivery.burst) : "-", delivery.burst ? ms / *delivery.burst : -1,
                        "<= client + 30 ms", delivery.burst && ms <= *delivery.burst + 30);
    };
    BurstRow(figure, drawn);
    if (!inWindow.empty()) {
        BurstRow("11 in the window, XWayland", Median(inWindow));
    }
    const std::string perFigure = std::string("12 per contact, ") + DriverName(driver);
    if (!perContact || !delivery.perContact) {
        std::fprintf(stderr, "fingers bench: no per-contact figure through %s\n", DriverName(driver));
        return;
    }
    bench::PrintRow(perFigure, bench::SizeName(W, H), bench::Ms(*perContact), "an SDL client's receipt of the frame",
                    bench::Ms(*delivery.perContact), *perContact / *delivery.perContact, "<= client + 0.5 ms",
                    *perContact <= *delivery.perContact + 0.5);
}

}  // namespace

int main()
{
    bench::PrintHeader();
    for (Driver driver : {Driver::XWayland, Driver::Wayland}) {
        Measure(driver);
    }
    return 0;
}
