// Every finger its own trace, measured in process on the real window in Xvfb:
//   10 burst of ten fingers: 10 fingers x 500 moves queued at once as SDL
//     finger events, from the last queued until all are drawn and presented,
//     against one finger's 5,000 moves (the primary, readout and all).
// Finger events go into SDL's own queue, so the figures include the
// translation, the message route, the drawing and the present.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Table.h"
#include "bench/WindowSystem.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int w, h;
};
const Size kSizes[] = {{1920, 1080}, {3840, 2160}, {7680, 4320}};
constexpr int kMoves = 5000;  // in every burst
constexpr int kRounds = 15;   // bursts per figure; the median is reported

void Push(Uint32 type, SDL_FingerID finger, int x, int y, Size size)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // X11's scale: whole pixels over the size less one.
    e.tfinger.x = static_cast<float>(x) / static_cast<float>(size.w - 1);
    e.tfinger.y = static_cast<float>(y) / static_cast<float>(size.h - 1);
    e.tfinger.pressure = 1.0f;
    SDL_PushEvent(&e);
}

// Everything queued, through the window, then the frame presented.
void Drain(CTouchTestDlg& dlg)
{
    MSG msg;
    for (;;) {
        if (dlg.Native()->NextMessage(msg, false)) {
            dlg.PumpMessage(msg);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            break;
        }
    }
    dlg.Idle();
}

// One burst of `fingers` fingers sharing kMoves moves, a pixel or two each, in
// turn; milliseconds from the last move queued until it is all on the screen.
double Burst(CTouchTestDlg& dlg, int fingers, Size size, int round)
{
    const auto Row = [&](int k) { return size.h / 4 + k * 30 + round % 3; };
    const auto Column = [&](int step) { return size.w / 4 + (step % 400) * 2; };
    for (int k = 0; k < fingers; ++k) {
        Push(SDL_FINGERDOWN, k + 1, Column(0), Row(k), size);
    }
    Drain(dlg);
    const int steps = kMoves / fingers;
    for (int step = 1; step <= steps; ++step) {
        for (int k = 0; k < fingers; ++k) {
            Push(SDL_FINGERMOTION, k + 1, Column(step), Row(k) + step / 7 % 3, size);
        }
    }
    const Clock::time_point last = Clock::now();
    Drain(dlg);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
    for (int k = 0; k < fingers; ++k) {
        Push(SDL_FINGERUP, k + 1, Column(steps), Row(k), size);
    }
    Drain(dlg);
    dlg.InvalidateRgn(nullptr, TRUE);  // each burst on the bare pattern
    dlg.Idle();
    return ms;
}

double Median(CTouchTestDlg& dlg, int fingers, Size size)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        times.push_back(Burst(dlg, fingers, size, round));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    bench::PrintHeader();
    for (const Size& size : kSizes) {
        const std::string name = bench::SizeName(size.w, size.h);
        e2e::XServer x(size.w, size.h);
        if (!bench::StartWindowSystem(x, name)) {
            return 1;
        }
        {
            CTouchTestDlg dlg;
            dlg.Create();
            dlg.Idle();
            platform::PrepareText();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            const double one = Median(dlg, 1, size);
            const double ten = Median(dlg, 10, size);
            bench::PrintRow("10 burst of 10x500 fingers", name, bench::Ms(ten), "one finger's 5000 moves",
                            bench::Ms(one), ten / one, "<= 30 ms", ten <= 30);
        }
        platform::QuitWindowSystem();
    }
    return 0;
}
