// End-to-end test support: a private X server (Xvfb), the real program run
// on it, real input injected through XTest, and the screen read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "tests/e2e/ChildProcess.h"

typedef struct _XDisplay Display;

namespace e2e {

class XServer {
public:
    // `options` go to the server after the screen's, `-extension NAME` say.
    XServer(int width, int height, const std::vector<std::string>& options = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const { return m_display != nullptr; }
    const std::string& Name() const { return m_name; }
    Display* Connection() { return m_display; }

    // The screen's pixels in `area`, 0x00RRGGBB, row after row.
    std::vector<std::uint32_t> Grab(const RECT& area);

    // Replaces the RandR monitors with these, in this order (names A, B, ...),
    // each of the size in mm given for it, else a quarter of its pixels.
    void SetMonitors(const std::vector<RECT>& monitors, const std::vector<CPoint>& millimetres = {});

    void MovePointer(int x, int y);
    void Button(int button, bool down);
    // Press at the first point, move through the others, release at the last.
    void Drag(const std::vector<CPoint>& points);
    void Click(CPoint p, int button = 1);
    void PressKey(const char* keysymName);
    // Asks the top-level window of process `pid` to close, as a window manager does.
    bool RequestClose(pid_t pid);
    // Destroys the top-level window of process `pid`, as another client may.
    bool DestroyWindowOf(pid_t pid);
    // Kills the server by its process number, as a crash or a logout ends it;
    // its clients lose their connections.
    void Kill();

private:
    // The top-level window whose _NET_WM_PID is `pid`, or 0.
    unsigned long WindowOf(pid_t pid);

    pid_t m_pid = -1;
    std::string m_name;
    Display* m_display = nullptr;
    std::vector<std::string> m_monitorNames;
};

// The program, started on a server with the given arguments.
class Program : public ChildProgram {
public:
    // Runs in `directory`, or in the test's own when empty.
    // `wrapper` runs the program (valgrind and its options, say), when given;
    // `binary` is the program's path, the one built here when empty.
    Program(const std::string& displayName, const std::vector<std::string>& arguments,
            const std::string& directory = "", const std::vector<std::string>& wrapper = {},
            const std::string& binary = "");
    ~Program();

    std::string Stdout() const;

private:
    std::string m_stdoutPath;
};

}  // namespace e2e
