// What a repaint of the guided check's first step costs, on the real window in
// Xvfb: invalidate, WM_PAINT and present, with the instruction and the lines
// under it in English (one line each) and in German (wrapped on the smaller
// screen), at 800x480, 480x800 and 1920x1080. Each figure is printed as
//   check repaint LANGUAGE WxH: MILLISECONDS ms
// for bench/compare-builds.sh, which runs this bench of two builds in turns.
// A build with fitted text also prints, for each case, the first step's
// instruction fitted into the check's column against the same text drawn on
// one line, as a build without fitting draws it, in alternating batches:
//   fitted instruction LANGUAGE WxH: MILLISECONDS ms, on one line MILLISECONDS ms
// A figure is the least mean over batches of repaints, of the thread's CPU
// time: the repaint's own work, with the least of what other processes on a
// shared machine add to it.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "bench/Table.h"
#include "bench/WindowSystem.h"
#include "check/CheckTexts.h"
#include "platform/MemorySurface.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "platform/Text.h"
#include "tests/e2e/XSession.h"
#include "settings/ProfileReader.h"
#include "window/TouchTestDlg.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{800, 480}, {480, 800}, {1920, 1080}};
const char* const kLanguages[] = {"english", "german"};

constexpr int kBatches = 20;
constexpr int kRepaintsPerBatch = 100;

std::map<std::string, double> g_results;  // "language/size" to milliseconds per repaint

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double LeastRepaintMs(CTouchTestDlg& dlg)
{
    double least = 1e9;
    for (int batch = 0; batch < kBatches; ++batch) {
        const double start = ThreadCpuMs();
        for (int i = 0; i < kRepaintsPerBatch; ++i) {
            dlg.InvalidateRgn(nullptr, TRUE);
            dlg.Idle();
        }
        least = std::min(least, (ThreadCpuMs() - start) / kRepaintsPerBatch);
    }
    return least;
}

// A language index in /tmp selecting the shipped file of `language`.
std::string IndexFor(const std::string& language)
{
    const std::string path = "/tmp/bench-check-paint-" + language + ".ini";
    std::ofstream(path) << "[LANGUAGES]\nOne=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n[One]\nINIFILE="
                        << TOUCHTEST_BINARY_DIR << "/lang/" << language << ".ini\n";
    return path;
}

#ifdef TOUCHTEST_FITTED_TEXT
// The instruction as the check's first step shows it, white on black, 22 px bold.
void TimeInstruction(const Size& size, const std::string& language)
{
    CProfileReader reader(std::string(TOUCHTEST_BINARY_DIR) + "/lang/" + language + ".ini");
    const check::CheckTexts texts([&reader](const char* key, const char* english) {
        return reader.ReadString("LINOGRID_APPLICATION", key, english);
    });
    const std::string text = texts.Get(check::TextId::Line, 1);
    platform::MemorySurface surface(size.w, size.h);
    const RECT all{0, 0, size.w, size.h}, column{8, 160, size.w - 8, 160 + 3 * 27};
    platform::TextStyle style;
    style.font = platform::FontSpec{"Sans", 22, true};
    style.textColour = 0xFFFFFF;
    style.backgroundColour = 0x000000;
    style.centred = true;
    double fitted = 1e9, oneLine = 1e9;
    for (int batch = 0; batch < kBatches; ++batch) {
        double start = ThreadCpuMs();
        for (int i = 0; i < kRepaintsPerBatch; ++i) {
            platform::DrawTextFitted(surface, all, column, text, style, platform::LegibleMinimum());
        }
        fitted = std::min(fitted, (ThreadCpuMs() - start) / kRepaintsPerBatch);
        start = ThreadCpuMs();
        for (int i = 0; i < kRepaintsPerBatch; ++i) {
            platform::DrawText(surface, all, size.w / 2, 160, text, style);
        }
        oneLine = std::min(oneLine, (ThreadCpuMs() - start) / kRepaintsPerBatch);
    }
    std::printf("fitted instruction %s %s: %.4f ms, on one line %.4f ms\n", language.c_str(),
                bench::SizeName(size.w, size.h).c_str(), fitted, oneLine);
}
#endif

bool Measure(const Size& size, const std::string& language)
{
    e2e::XServer x(size.w, size.h);
    if (!bench::StartWindowSystem(x, bench::SizeName(size.w, size.h))) {
        return false;
    }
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
        g_results[language + "/" + bench::SizeName(size.w, size.h)] = LeastRepaintMs(dlg);
#ifdef TOUCHTEST_FITTED_TEXT
        TimeInstruction(size, language);
#endif
    }
    platform::QuitWindowSystem();
    return true;
}

}  // namespace

int main()
{
    for (const Size& size : kSizes) {
        for (const char* language : kLanguages) {
            if (!Measure(size, language)) {
                return 1;
            }
        }
    }
    for (const Size& size : kSizes) {
        for (const char* language : kLanguages) {
            const std::string sizeName = bench::SizeName(size.w, size.h);
            std::printf("check repaint %s %s: %.4f ms\n", language, sizeName.c_str(),
                        g_results[std::string(language) + "/" + sizeName]);
        }
    }
    return 0;
}
