// The cost of a present in process, native on Wayland against the X11 window
// surface, measured in the same run at the same size: one small changed
// rectangle (a stroke's segment, say), and the whole window (a repaint).
//
// Natively it runs the window in a Weston of its own (headless, pixman). SDL
// needs a seat there, so Weston loads the compositor module named by
// TOUCHTEST_WESTON_MODULE (the touch rig's); without it the native figures are
// left out.
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/Table.h"
#include "bench/WindowSystem.h"
#include "platform/NativeWindow.h"
#include "platform/Screens.h"
#include "tests/e2e/XSession.h"
#include "window/TouchTestDlg.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSmall = 16;  // pixels each way of the small rectangle

// A private Weston, stopped by PID.
class Weston {
public:
    explicit Weston(const std::string& module)
    {
        char pattern[] = "/tmp/touchtest-bench-XXXXXX";
        m_dir = mkdtemp(pattern);
        chmod(m_dir.c_str(), 0700);
        std::ofstream(m_dir + "/weston.ini") << "[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n"
                                                "animation=none\nclose-animation=none\nstartup-animation=none\n"
                                                "focus-animation=none\n";
        const std::string size = "--width=" + std::to_string(kWidth), height = "--height=" + std::to_string(kHeight);
        const std::string modules = "--modules=" + module, config = "--config=" + m_dir + "/weston.ini";
        m_pid = fork();
        if (m_pid == 0) {
            setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
            setenv("TOUCHRIG_SOCKET", (m_dir + "/rig").c_str(), 1);
            const int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execlp("weston", "weston", "--backend=headless-backend.so", "--socket=bench", "--use-pixman", size.c_str(),
                   height.c_str(), modules.c_str(), config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The shell is up shortly after the socket appears.
        m_ok = e2e::WaitUntil([&] { return std::filesystem::exists(m_dir + "/bench"); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~Weston()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    bool Ok() const { return m_ok; }
    const std::string& RuntimeDir() const { return m_dir; }

private:
    std::string m_dir;
    pid_t m_pid = -1;
    bool m_ok = false;
};

struct Figures {
    double smallMedian = 0, smallP99 = 0, wholeMedian = 0;  // milliseconds
};

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Presents `rect` `count` times, drawing into it first; events (buffer
// releases among them) are read between presents, outside the timing.
std::vector<double> Time(platform::NativeWindow& native, int count, int size)
{
    std::vector<double> ms;
    platform::Surface* surface = native.Framebuffer();
    for (int i = 0; i < count; ++i) {
        SDL_PumpEvents();
        const int w = std::min(size, surface->Width()), h = std::min(size, surface->Height());
        const int x = size < surface->Width() ? (i * 37) % (surface->Width() - w) : 0;
        const int y = size < surface->Height() ? (i * 53) % (surface->Height() - h) : 0;
        const auto start = std::chrono::steady_clock::now();
        for (int row = y; row < y + h; ++row) {
            std::uint32_t* p = surface->Pixels() + static_cast<std::size_t>(row) * (surface->Pitch() / 4);
            std::fill(p + x, p + x + w, 0x00FFFFFFu - static_cast<std::uint32_t>(i));
        }
        surface->MarkDirty(x, y, x + w, y + h);
        native.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
}

bool Measure(Figures& figures)
{
    if (!bench::StartWindowSystem()) {
        return false;
    }
    {
        CTouchTestDlg dlg;
        dlg.Create();
        dlg.Idle();
        // Let the placement settle: full screen, its new size, the first frame shown.
        for (int i = 0; i < 20; ++i) {
            MSG msg;
            while (dlg.Native()->NextMessage(msg, false)) {
                dlg.PumpMessage(msg);
            }
            dlg.Idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::vector<double> small = Time(*dlg.Native(), 2000, kSmall);
        const std::vector<double> whole = Time(*dlg.Native(), 200, 1 << 20);
        figures = Figures{Percentile(small, 0.5), Percentile(small, 0.99), Percentile(whole, 0.5)};
    }
    platform::QuitWindowSystem();
    return true;
}

}  // namespace

int main()
{
    Figures x11;
    {
        e2e::XServer x(kWidth, kHeight);
        if (!x.Ok()) {
            std::fprintf(stderr, "cannot start Xvfb\n");
            return 1;
        }
        setenv("DISPLAY", x.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!Measure(x11)) {
            return 1;
        }
    }
    const std::string size = bench::SizeName(kWidth, kHeight), base = "X11 window surface, same";
    bench::PrintHeader();
    const char* module = std::getenv("TOUCHTEST_WESTON_MODULE");
    if (!module || !*module) {
        std::printf("native Wayland: left out, TOUCHTEST_WESTON_MODULE names no compositor module\n");
        return 0;
    }
    Figures wayland;
    {
        Weston weston(module);
        if (!weston.Ok()) {
            std::fprintf(stderr, "cannot start weston\n");
            return 1;
        }
        unsetenv("DISPLAY");
        setenv("XDG_RUNTIME_DIR", weston.RuntimeDir().c_str(), 1);
        setenv("WAYLAND_DISPLAY", "bench", 1);
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        if (!Measure(wayland)) {
            return 1;
        }
    }
    bench::PrintRow("8 present 16x16, median", size, bench::Ms(wayland.smallMedian), base, bench::Ms(x11.smallMedian),
                    wayland.smallMedian / x11.smallMedian, "<= 1.5 x X11",
                    wayland.smallMedian <= 1.5 * x11.smallMedian);
    bench::PrintRow("8 present 16x16, p99", size, bench::Ms(wayland.smallP99), base, bench::Ms(x11.smallP99),
                    wayland.smallP99 / x11.smallP99, "<= 1.5 x X11", wayland.smallP99 <= 1.5 * x11.smallP99);
    bench::PrintRow("8 present whole, median", size, bench::Ms(wayland.wholeMedian), base, bench::Ms(x11.wholeMedian),
                    wayland.wholeMedian / x11.wholeMedian, "<= 1.5 x X11",
                    wayland.wholeMedian <= 1.5 * x11.wholeMedian);
    return 0;
}
