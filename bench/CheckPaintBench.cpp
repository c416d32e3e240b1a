// What a repaint of the guided check's first step costs, on the real window in
// Xvfb: invalidate, WM_PAINT and present, with the instruction and the lines
// under it in English (one line each) and in German (wrapped on the smaller
// screen), at 800x480, 480x800 and 1920x1080. Each figure is printed as
//   check repaint LANGUAGE WxH: MILLISECONDS ms
// for bench/compare-builds.sh, which runs this bench of two builds in turns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "bench/Recorder.h"
#include "bench/Table.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{800, 480}, {480, 800}, {1920, 1080}};
const char* const kLanguages[] = {"english", "german"};

std::map<std::string, double> g_results;  // "language/size" to seconds per iteration
CTouchTestDlg* g_dlg = nullptr;

void Repaint(benchmark::State& state)
{
    for (auto _ : state) {
        g_dlg->InvalidateRgn(nullptr, TRUE);
        g_dlg->Idle();
    }
}

// A language index in /tmp selecting the shipped file of `language`.
std::string IndexFor(const std::string& language)
{
    const std::string path = "/tmp/bench-check-paint-" + language + ".ini";
    std::ofstream(path) << "[LANGUAGES]\nOne=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n[One]\nINIFILE="
                        << TOUCHTEST_BINARY_DIR << "/lang/" << language << ".ini\n";
    return path;
}

bool Measure(const Size& size, const std::string& language)
{
    e2e::XServer x(size.w, size.h);
    if (!x.Ok()) {
        std::fprintf(stderr, "cannot start Xvfb at %dx%d\n", size.w, size.h);
        return false;
    }
    setenv("DISPLAY", x.Name().c_str(), 1);
    std::string error;
    if (!platform::InitWindowSystem(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    InitialTouchApi(0, -1);
    {
        CTouchTestDlg dlg;
        dlg.SetLanguage(IndexFor(language), "");
        check::CheckConfig config;
        config.contacts = 0;
        config.allowMouse = true;
        dlg.SetCheck(config);
        dlg.Create();
        dlg.Idle();
        platform::PrepareText();
        g_dlg = &dlg;
        const std::string name = language + "/" + bench::SizeName(size.w, size.h);
        benchmark::RegisterBenchmark(name.c_str(), Repaint)->MinTime(0.5);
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
    for (const Size& size : kSizes) {
        for (const char* language : kLanguages) {
            if (!Measure(size, language)) {
                return 1;
            }
        }
    }
    std::printf("\n");
    for (const Size& size : kSizes) {
        for (const char* language : kLanguages) {
            const std::string sizeName = bench::SizeName(size.w, size.h);
            std::printf("check repaint %s %s: %.4f ms\n", language, sizeName.c_str(),
                        g_results[std::string(language) + "/" + sizeName] * 1e3);
        }
    }
    return 0;
}
