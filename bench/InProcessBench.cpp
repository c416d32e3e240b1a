// In-process figures, with Google Benchmark, on the real window in Xvfb:
//   cost of one move: one WM_MOUSEMOVE through the real handler, readout
//     included, and its present; 8K against 1080p.
//   full repaint: invalidate, WM_PAINT and present, against filling and
//     copying one framebuffer of the same size (the memory bandwidth floor).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Recorder.h"
#include "bench/Table.h"
#include "bench/WindowSystem.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1920, 1080}, {3840, 2160}, {7680, 4320}};

std::map<std::string, double> g_results;  // "name/size" to seconds per iteration

CTouchTestDlg* g_dlg = nullptr;

void Move(benchmark::State& state)
{
    // A stroke in progress; each move goes a few pixels on, back and forth.
    g_dlg->PumpMessage(MSG{WM_LBUTTONDOWN, MK_LBUTTON, 0, {300, 300}});
    g_dlg->Idle();
    int i = 0;
    for (auto _ : state) {
        const int x = 300 + (i % 200) * 3, y = 300 + (i / 200 % 2) * 5;
        g_dlg->PumpMessage(MSG{WM_MOUSEMOVE, MK_LBUTTON, 0, {x, y}});
        g_dlg->Idle();
        ++i;
    }
    g_dlg->PumpMessage(MSG{WM_LBUTTONUP, 0, 0, {300, 300}});
}

void Repaint(benchmark::State& state)
{
    for (auto _ : state) {
        g_dlg->InvalidateRgn(nullptr, TRUE);
        g_dlg->Idle();
    }
}

void FillAndCopy(benchmark::State& state, Size size)
{
    const std::size_t n = static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h);
    std::vector<std::uint32_t> frame(n), copy(n);
    std::uint32_t colour = 0x005700;
    for (auto _ : state) {
        std::fill(frame.begin(), frame.end(), colour++);
        std::memcpy(copy.data(), frame.data(), n * 4);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// Runs the three benchmarks on a real window of one size, in an Xvfb server of
// its own; false when the window cannot be made.
bool MeasureSize(const Size& size)
{
    const std::string name = bench::SizeName(size.w, size.h);
    e2e::XServer x(size.w, size.h);
    if (!bench::StartWindowSystem(x, name)) {
        return false;
    }
    {
        CTouchTestDlg dlg;
        dlg.Create();
        dlg.Idle();
        platform::PrepareText();
        g_dlg = &dlg;
        benchmark::RegisterBenchmark(("move/" + name).c_str(), Move)->MinTime(1.0);
        benchmark::RegisterBenchmark(("repaint/" + name).c_str(), Repaint)->MinTime(1.0);
        benchmark::RegisterBenchmark(("fill+copy/" + name).c_str(), [size](benchmark::State& s) {
            FillAndCopy(s, size);
        })->MinTime(1.0);
        bench::Recorder recorder(g_results);
        benchmark::RunSpecifiedBenchmarks(&recorder);
        benchmark::ClearRegisteredBenchmarks();
        g_dlg = nullptr;
    }
    platform::QuitWindowSystem();
    return true;
}

// 2: the cost of one move at each size, against one move at 1080p.
void MoveFigure()
{
    const double moveBase = g_results["move/1920x1080"];
    for (const Size& size : kSizes) {
        const std::string name = bench::SizeName(size.w, size.h);
        const double move = g_results["move/" + name];
        bench::PrintRow("2 cost of one move", name, bench::Ms(move * 1e3), "one move at 1920x1080",
                        bench::Ms(moveBase * 1e3), move / moveBase, "8K <= 1.5 x 1080p",
                        size.w != 7680 || move <= 1.5 * moveBase);
    }
}

// 4: a full repaint at each size, against filling and copying one framebuffer.
void RepaintFigure()
{
    for (const Size& size : kSizes) {
        const std::string name = bench::SizeName(size.w, size.h);
        const double repaint = g_results["repaint/" + name], floor = g_results["fill+copy/" + name];
        bench::PrintRow("4 full repaint", name, bench::Ms(repaint * 1e3), "fill + copy of one framebuffer",
                        bench::Ms(floor * 1e3), repaint / floor, "<= 1.5 x floor", repaint <= 1.5 * floor);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Size& size : kSizes) {
        if (!MeasureSize(size)) {
            return 1;
        }
    }
    std::printf("\n");
    bench::PrintHeader();
    MoveFigure();
    RepaintFigure();
    return 0;
}
