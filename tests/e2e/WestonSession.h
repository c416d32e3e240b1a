// End-to-end test support for real touch: a private Weston compositor
// (headless, with XWayland and the touch rig module of tests/touchrig), the
// real program run under it natively or through XWayland, touch injected
// through the module, and the pixels read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tests/e2e/ChildProcess.h"

typedef struct _XDisplay Display;

namespace e2e {

// How a program reaches the compositor: as an X client of XWayland, or as a
// Wayland client of its own.
enum class Driver { XWayland, Wayland };
const char* DriverName(Driver driver);
// For GoogleTest's messages.
void PrintTo(Driver driver, std::ostream* out);

struct OutputSize {
    int width = 0;
    int height = 0;
};

class WestonSession {
public:
    // One output of each size, side by side from x = 0, left to right.
    explicit WestonSession(const std::vector<OutputSize>& outputs);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // True once the compositor answers and XWayland has taken a display.
    bool Ok() const { return m_ready; }
    // What went wrong at start, and the compositor's log.
    std::string Diagnostics() const;

    const std::string& RuntimeDir() const { return m_runtimeDir; }
    const std::string& WaylandSocket() const { return m_socketName; }
    const std::string& XDisplay() const { return m_xDisplay; }
    // The outputs in global compositor coordinates, as the compositor placed them.
    const std::vector<RECT>& Outputs() const { return m_outputs; }
    // Time from starting the compositor to Ok().
    std::chrono::microseconds StartTime() const { return m_startTime; }

    // Touch, in global compositor coordinates; each call is a frame of its own.
    void Down(int id, CPoint p);
    void Motion(int id, CPoint p);
    void Up(int id);
    void Cancel();
    // Down at the first point, a motion to each of the others, up at the last.
    void Stroke(int id, const std::vector<CPoint>& points);
    void Tap(CPoint p, int id = 1);
    // Raw rig commands, one a line, each ending in '\n'.
    bool Send(const std::string& commands);
    // Waits until the compositor has handled every command sent before.
    bool Sync();
    // Ends the compositor at once (SIGKILL to it and XWayland, its group), as
    // a crash would: its clients lose their connection with no word of warning.
    void Kill();

    // The composited pixels of `area` (inside one output), 0x00RRGGBB, row
    // after row; empty when the compositor cannot read them.
    std::vector<std::uint32_t> Grab(const RECT& area);
    std::uint32_t At(CPoint p);

    // Asks to be told when the surface at `p` first shows `colour` there;
    // WaitSeen returns that moment (CLOCK_MONOTONIC, ns).
    bool Watch(CPoint p, std::uint32_t colour);
    std::optional<long long> WaitSeen();

private:
    bool Start(const std::vector<OutputSize>& outputs);
    // Starts weston with the ini written, the touch rig making `heads` (names separated by commas).
    bool Launch(const std::string& heads);
    bool Connect(std::chrono::steady_clock::time_point deadline);
    std::string Ask(const std::string& command);
    bool ReadOutputs();
    std::string ReadLine();
    bool ReadExactly(void* data, std::size_t size);

    pid_t m_pid = -1;
    int m_control = -1;
    bool m_ready = false;
    std::string m_runtimeDir;
    std::string m_socketName = "wayland-rig";
    std::string m_xDisplay;
    std::string m_error;
    std::string m_pending;  // read from the control socket beyond the last line
    std::vector<RECT> m_outputs;
    std::chrono::microseconds m_startTime{0};
};

// The program, or another SDL client, started under a session with a driver;
// it leads a process group of its own, so that any children it starts go with it.
class SessionProgram : public ChildProgram {
public:
    // `binary` is the program built here when empty; it runs in `directory`,
    // or in the test's own when empty.
    SessionProgram(const WestonSession& session, Driver driver, const std::vector<std::string>& arguments,
                   const std::string& binary = "", const std::string& directory = "");
    ~SessionProgram();

    // Its standard output, as a pipe the caller reads.
    int StdoutFd() const { return m_stdoutFd; }

private:
    int m_stdoutFd = -1;
};

// Lines from a pipe (a program's standard output), each within a time limit.
class LineReader {
public:
    explicit LineReader(int fd) : m_fd(fd) {}
    // The next line, without its newline; nullopt when none comes in time.
    std::optional<std::string> Next(std::chrono::milliseconds timeout);

private:
    int m_fd;
    std::string m_pending;
};

// The top-level X window of a process, seen through XWayland.
class XWindowOf {
public:
    XWindowOf(const std::string& xDisplay, pid_t pid);
    ~XWindowOf();
    XWindowOf(const XWindowOf&) = delete;
    XWindowOf& operator=(const XWindowOf&) = delete;

    // Looks for the window again; true once the process has one mapped.
    bool Find();
    // Its area on the X root, which XWayland lays out as the compositor's outputs.
    std::optional<RECT> Area();
    // Its own pixels in `area` (window pixels), 0x00RRGGBB, row after row.
    std::vector<std::uint32_t> Grab(const RECT& area);

private:
    Display* m_display = nullptr;
    unsigned long m_window = 0;
    pid_t m_pid;
};

}  // namespace e2e
