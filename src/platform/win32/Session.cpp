// The process on Windows: its standard handles, its clock, the keys held, the
// session's end, and the conversions between UTF-8 and UTF-16.
#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/win32/Bridge.h"

namespace platform::win32 {

namespace {

// A GUI program starts without a console. Where its standard handles were
// given to it (a file or a pipe a script redirects them to), it writes there;
// where they were not, it writes to the console of the program that started
// it, if any, so that --help and the summary reach a terminal too. Done before
// main, since the options are answered first of all.
bool HasHandle(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void ReachParentConsole()
{
    const bool out = HasHandle(STD_OUTPUT_HANDLE), err = HasHandle(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    SetConsoleOutputCP(CP_UTF8);
    if (!out) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!err) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

const bool g_consoleReached = (ReachParentConsole(), true);

LARGE_INTEGER Frequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency;
}

// The session's watcher: a hidden top-level window of its own thread, which
// Windows tells of the session's end while the program's thread goes on.
struct SessionWatch {
    std::atomic<bool> ending{false};
    DWORD loopThread = 0;
    HANDLE written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::once_flag started;
};

SessionWatch& Watch()
{
    static auto& watch = *new SessionWatch;
    return watch;
}

// Windows ends a program that has not answered in about five seconds.
constexpr DWORD kSessionEndWaitMs = 4000;

LRESULT CALLBACK WatchProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION) {
        return TRUE;
    }
    if (message == WM_ENDSESSION) {
        if (wParam) {
            Watch().ending = true;
            PostThreadMessageW(Watch().loopThread, WM_NULL, 0, 0);
            WaitForSingleObject(Watch().written, kSessionEndWaitMs);
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RunWatch()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = WatchProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"touchtest session";
    RegisterClassW(&wc);
    if (!CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr)) {
        return;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageW(&msg);
    }
}

}  // namespace

namespace {

// Both clocks' readings at the first use of either.
struct Start {
    LARGE_INTEGER counter;
    DWORD tick;
};

const Start& Started()
{
    static const Start start = [] {
        Start s{};
        QueryPerformanceCounter(&s.counter);
        s.tick = GetTickCount();
        return s;
    }();
    return start;
}

}  // namespace

double MillisecondsSinceUp()
{
    static const LARGE_INTEGER frequency = Frequency();
    const LARGE_INTEGER start = Started().counter;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::uint32_t MessageTimeSinceUp(std::uint32_t messageTime)
{
    return messageTime - Started().tick;  // wrapping as the message clock does
}

std::uint32_t MessageTimeAt(std::uint32_t sinceUp)
{
    return sinceUp + Started().tick;
}

bool KeyHeld(int virtualKey)
{
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

int DoubleClickWidth()
{
    return GetSystemMetrics(SM_CXDOUBLECLK);
}

int DoubleClickHeight()
{
    return GetSystemMetrics(SM_CYDOUBLECLK);
}

unsigned DoubleClickTime()
{
    return GetDoubleClickTime();
}

void WatchSessionEnd()
{
    Watch().loopThread = GetCurrentThreadId();
    // The thread lives as long as the process, which ends without joining it.
    std::call_once(Watch().started, [] { std::thread(RunWatch).detach(); });
}

bool SessionEnding()
{
    return Watch().ending;
}

void SessionResultsWritten()
{
    SetEvent(Watch().written);
}

}  // namespace platform::win32
