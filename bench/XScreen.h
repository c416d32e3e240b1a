// What the end-to-end benches share: a screen of a private Xvfb driven by
// XTest and read back with XGetImage, where the program's pattern (or the
// floor program's field) can be watched, and the figures read off a process.
#pragma once

// The test support first: Xlib's macros would break GoogleTest's headers.
#include "tests/support/PatternOracle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XSession.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

inline std::uint32_t Pixel(Display* d, int x, int y)
{
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    const std::uint32_t p = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
}

inline void WaitPixel(Display* d, int x, int y, std::uint32_t colour)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Pixel(d, x, y) != colour && Clock::now() < end) {
    }
}

inline long long PeakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}

// A row of clean dark green, clear of every line: x positions along it.
inline std::vector<int> CleanSpots(int w, int h, int& row)
{
    testing_support::PatternOracle oracle(w, h, 10);
    row = (h >> 1) + (((h * 2969) >> 12) - (h >> 1)) / 2;
    while (oracle.At(10, row) != testing_support::kGreen || oracle.At(10, row - 1) != testing_support::kGreen) {
        ++row;
    }
    std::vector<int> xs;
    for (int x = w * 10 / 100; x < w * 90 / 100; x += 4) {
        bool clean = true;
        for (int dx = -2; dx <= 2; ++dx) {
            clean = clean && oracle.At(x + dx, row) == testing_support::kGreen;
        }
        if (clean) {
            xs.push_back(x);
        }
    }
    return xs;
}

// One screen size's server, and where its pattern can be watched.
struct TestScreen {
    e2e::XServer& x;
    Display* d;
    int w, h;
    std::string size;

    // A pixel of a yellow tolerance line: it is drawn once the pattern is.
    int ProbeX() const { return 5; }
    int ProbeY() const { return ((h * 205) >> 12) - 10 * h / 1000; }
    void WaitForPattern() const { WaitPixel(d, ProbeX(), ProbeY(), testing_support::kYellow); }
    // The floor program shows the field alone.
    void WaitForField() const { WaitPixel(d, ProbeX(), ProbeY(), testing_support::kGreen); }
    // Ends the program with the pointer away from every zone.
    void Quit(e2e::Program& program, int escapes) const
    {
        XTestFakeMotionEvent(d, 0, w / 2, h / 3, CurrentTime);
        for (int i = 0; i < escapes; ++i) {
            x.PressKey("Escape");
        }
        program.Wait();
    }
};

// Up to 250 moves during a stroke, each timed until its pixel is on the
// screen, and as many reads of one pixel back. Leaves the stroke going.
inline void TimeMoves(const TestScreen& s, int row, const std::vector<int>& spots, std::vector<double>& moves,
                      std::vector<double>& reads)
{
    XTestFakeMotionEvent(s.d, 0, spots[0] - 40, row, CurrentTime);
    XTestFakeButtonEvent(s.d, 1, True, CurrentTime);
    XSync(s.d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (std::size_t i = 0; i < spots.size() && moves.size() < 250; ++i) {
        auto r = Clock::now();
        Pixel(s.d, spots[i], row);
        reads.push_back(MsSince(r));
        auto t = Clock::now();
        XTestFakeMotionEvent(s.d, 0, spots[i], row, CurrentTime);
        XFlush(s.d);
        WaitPixel(s.d, spots[i], row, testing_support::kWhite);
        moves.push_back(MsSince(t));
    }
}

}  // namespace bench
