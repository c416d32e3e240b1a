// Every finger its own trace, with real touch: the touch rig in a private
// headless Weston, through XWayland and natively.
//   11 burst of ten fingers: 10 fingers x 500 moves, ten motions a frame, from
//     the compositor having handled the last until the last finger's last
//     trace pixel is committed to it; against the same burst's delivery to a
//     do-nothing SDL client (TouchProbe), from then until its last event.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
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
constexpr int kFingers = 10, kMovesEach = 500, kRounds = 5;
constexpr int kFirstColumn = 150, kFirstRow = 200, kRowGap = 30;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTenthColour = 0xC0E080;  // the ninth after the primary's white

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

// The burst's end as the client shows it: the program's last trace pixel
// committed, or the probe's last event; its watch is set before the burst.
struct Client {
    LineReader* probe = nullptr;
};

std::optional<double> Burst(WestonSession& session, int round, Client client)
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
    if (!client.probe) {
        session.Watch({kFirstColumn + kMovesEach, Row(kFingers - 1)}, kTenthColour);
    }
    session.Send(commands);
    session.Sync();
    const long long handled = NowNs();
    const std::optional<long long> seen =
        client.probe ? LastMotion(*client.probe, kFingers * kMovesEach) : session.WaitSeen();
    commands.clear();
    for (int k = 0; k < kFingers; ++k) {
        commands += "up " + std::to_string(k + 1) + "\n";
    }
    session.Send(commands + "frame\n");
    session.Sync();
    if (!seen) {
        return std::nullopt;
    }
    return static_cast<double>(std::max(0LL, *seen - handled)) / 1e6;
}

double Median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The probe's median delivery of the burst; nullopt where it never gets a touch.
std::optional<double> Delivery(Driver driver)
{
    WestonSession session({{W, H}});
    if (!session.Ok()) {
        return std::nullopt;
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
        if (const std::optional<double> r = Burst(session, round, Client{&lines})) {
            ms.push_back(*r);
        }
    }
    if (ms.empty()) {
        return std::nullopt;
    }
    return Median(ms);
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
    std::vector<double> rounds;
    for (int round = 0; ready && round < kRounds; ++round) {
        if (const std::optional<double> r = Burst(session, round, Client{})) {
            rounds.push_back(*r);
        }
    }
    const std::string figure = std::string("11 burst 10x500, ") + DriverName(driver);
    if (rounds.empty()) {
        std::fprintf(stderr, "fingers bench: nothing drawn through %s\n%s", DriverName(driver),
                     program.Stderr().c_str());
        return;
    }
    const double drawn = Median(rounds);
    const std::optional<double> delivery = Delivery(driver);
    bench::PrintRow(figure, bench::SizeName(W, H), bench::Ms(drawn), "an SDL client's delivery of it",
                    delivery ? bench::Ms(*delivery) : "-", delivery ? drawn / *delivery : -1, "<= 30 ms", drawn <= 30);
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
