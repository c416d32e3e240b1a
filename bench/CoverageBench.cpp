// What the coverage view costs on the real window in Xvfb at 3840x2160, with
// a session of strokes across the screen behind it:
//   coverage view: invalidate, WM_PAINT with the view shown, and present;
//   hide and redraw: G shows the view and G hides it, the pattern repainted
//     and every stroke redrawn from the session's samples;
// each against the plain repaint (invalidate, WM_PAINT and present) in the
// same run, as a ratio, and the view's repaint against one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/Recorder.h"
#include "bench/Table.h"
#include "bench/WindowSystem.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kStrokes = 40;  // across the screen, evenly apart
constexpr int kStepPx = 4;    // between a stroke's samples
constexpr double kFrameMs = 1000.0 / 60;

std::map<std::string, double> g_results;  // name to seconds per iteration
CTouchTestDlg* g_dlg = nullptr;

void Key(WPARAM key)
{
    g_dlg->PumpMessage(MSG{WM_KEYDOWN, key, 0, {}});
    g_dlg->Idle();
}

// Mouse strokes across the screen, each a sample every kStepPx pixels.
void DrawStrokes()
{
    for (int i = 0; i < kStrokes; ++i) {
        const int y = (i + 1) * kH / (kStrokes + 1);
        g_dlg->PumpMessage(MSG{WM_LBUTTONDOWN, MK_LBUTTON, 0, {10, y}});
        for (int x = 10 + kStepPx; x < kW - 10; x += kStepPx) {
            g_dlg->PumpMessage(MSG{WM_MOUSEMOVE, MK_LBUTTON, 0, {x, y + (x / 64) % 3}});
        }
        g_dlg->PumpMessage(MSG{WM_LBUTTONUP, 0, 0, {kW - 10, y}});
        g_dlg->Idle();
    }
}

void Repaint(benchmark::State& state)
{
    for (auto _ : state) {
        g_dlg->InvalidateRgn(nullptr, TRUE);
        g_dlg->Idle();
    }
}

void CoverageView(benchmark::State& state)
{
    Key('G');
    for (auto _ : state) {
        g_dlg->InvalidateRgn(nullptr, TRUE);
        g_dlg->Idle();
    }
    Key('G');
}

void HideAndRedraw(benchmark::State& state)
{
    for (auto _ : state) {
        Key('G');
        Key('G');
    }
}

bool Measure()
{
    e2e::XServer x(kW, kH);
    if (!bench::StartWindowSystem(x, bench::SizeName(kW, kH))) {
        return false;
    }
    {
        CTouchTestDlg dlg;
        dlg.Create();
        dlg.Idle();
        platform::PrepareText();
        g_dlg = &dlg;
        DrawStrokes();
        benchmark::RegisterBenchmark("repaint", Repaint)->MinTime(1.0);
        benchmark::RegisterBenchmark("coverage view", CoverageView)->MinTime(1.0);
        benchmark::RegisterBenchmark("hide and redraw", HideAndRedraw)->MinTime(1.0);
        bench::Recorder recorder(g_results);
        benchmark::RunSpecifiedBenchmarks(&recorder);
        benchmark::ClearRegisteredBenchmarks();
        g_dlg = nullptr;
    }
    platform::QuitWindowSystem();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!Measure()) {
        return 1;
    }
    const std::string size = bench::SizeName(kW, kH);
    const double plain = g_results["repaint"] * 1e3, view = g_results["coverage view"] * 1e3;
    const double hide = g_results["hide and redraw"] * 1e3;
    std::printf("\n");
    bench::PrintHeader();
    bench::PrintRow("coverage view", size, bench::Ms(view), "plain repaint", bench::Ms(plain), view / plain,
                    "<= one frame (16.7 ms)", view <= kFrameMs);
    bench::PrintRow("coverage view shown+hidden", size, bench::Ms(hide), "two plain repaints", bench::Ms(2 * plain),
                    hide / (2 * plain), "hidden within one frame", hide - view <= kFrameMs);
    return 0;
}
