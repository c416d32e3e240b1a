// --calibrate's start against the free session's, in one run on one server:
//   start to first target: process start until the first fit target's ring
//   is on the screen, against process start until the whole pattern is (the
//   free session), in alternating turns so that both see the same load.
// The calibration runs on the server's XTest pointer (--allow-mouse --device),
// which carries a Coordinate Transformation Matrix as a touch screen does.
// The calibration's targets and the shared screen first: they come before
// Xlib's macros (None), which the screen brings.
#include "calibrate/Calibration.h"

#include "bench/XScreen.h"

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "tests/e2e/XSession.h"

// Last: Xlib's macros (None, Status) would clash with names above.
#include "tests/e2e/XInputDevices.h"

using namespace bench;

namespace {

constexpr std::uint32_t kTarget = 0x00E6FF;  // the ring round the target due
constexpr double kPanelWidthMm = 480;        // --panel-size=480x270 on every size
constexpr int kTurns = 7;

// Whether any pixel of the ring's rightmost spot (5 mm right of the first fit
// target) is the ring's colour.
bool RingShown(const TestScreen& s)
{
    const calibrate::Point target = calibrate::FitTargets(s.w, s.h).front();
    const int x = static_cast<int>(std::lround(target.x + 5 * s.w / kPanelWidthMm));
    const int y = static_cast<int>(target.y);
    XImage* image = XGetImage(s.d, DefaultRootWindow(s.d), x - 2, y - 1, 5, 3, AllPlanes, ZPixmap);
    bool shown = false;
    for (int dy = 0; dy < 3; ++dy) {
        for (int dx = 0; dx < 5; ++dx) {
            shown = shown || (static_cast<std::uint32_t>(XGetPixel(image, dx, dy)) & 0xFFFFFF) == kTarget;
        }
    }
    XDestroyImage(image);
    return shown;
}

void WaitForRing(const TestScreen& s)
{
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!RingShown(s) && Clock::now() < end) {
    }
}

// The turns of both, one after the other, each in a fresh program.
void StartToFirstTarget(int w, int h)
{
    e2e::XServer x(w, h);
    const TestScreen s{x, x.Connection(), w, h, bench::SizeName(w, h)};
    const int pointer = e2e::DeviceNamed(s.d, "Virtual core XTEST pointer");
    const std::vector<std::string> calibrate{"--calibrate", "--allow-mouse", "--device", std::to_string(pointer),
                                             "--panel-size=480x270"};
    std::vector<double> free, calibration;
    for (int turn = 0; turn < 2 * kTurns; ++turn) {
        const bool calibrating = turn % 2 == 1;
        const auto t0 = Clock::now();
        e2e::Program program(x.Name(), calibrating ? calibrate : std::vector<std::string>{}, TOUCHTEST_BINARY_DIR);
        if (calibrating) {
            WaitForRing(s);
            calibration.push_back(MsSince(t0));
        } else {
            s.WaitForPattern();
            free.push_back(MsSince(t0));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The free session ends on one Escape, the calibration on two.
        s.Quit(program, calibrating ? 2 : 1);
        // The server takes a while to release the last client's framebuffer.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const double start = Percentile(calibration, 0.5), freeStart = Percentile(free, 0.5);
    const double goal = w == 1920 ? 60 : 150;  // the program's start-up figure at this size
    bench::PrintRow("--calibrate to first target", s.size, bench::Ms(start), "free session to full pattern",
                    bench::Ms(freeStart), start / freeStart, "<= " + bench::Ms(goal), start <= goal);
}

}  // namespace

int main()
{
    bench::PrintHeader();
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
        StartToFirstTarget(w, h);
    }
    return 0;
}
