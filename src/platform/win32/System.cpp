// Bringing the window system up and down on Windows, and how the session ended.
#include "platform/NativeWindow.h"

#include "platform/win32/Bridge.h"
#include "platform/win32/NativeWindow.h"

namespace platform {

namespace {

// The number SIGTERM has: the session's end asks the program to end as that
// signal does on the other systems.
constexpr int kSessionEndSignal = 15;

}  // namespace

std::unique_ptr<NativeWindow> CreateNativeWindow(int width, int height)
{
    std::unique_ptr<win32::Window> window = win32::Window::Create(width, height);
    if (!window) {
        return nullptr;
    }
    return std::make_unique<win32::NativeWindow>(std::move(window));
}

bool InitWindowSystem(std::string&)
{
    // Windows always has a desktop to show the window on.
    win32::MillisecondsSinceUp();  // the clock's start
    win32::WatchSessionEnd();
    return true;
}

void QuitWindowSystem()
{
    // The results are written by now: the session may end.
    win32::SessionResultsWritten();
}

int EndingSignal()
{
    return win32::SessionEnding() ? kSessionEndSignal : 0;
}

std::optional<std::uint64_t> InputEventsLost()
{
    // Windows' queue holds what arrives; nothing tells what it dropped.
    return std::nullopt;
}

}  // namespace platform
