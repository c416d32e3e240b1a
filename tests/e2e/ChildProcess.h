// The end-to-end tests' child processes: a command started in a forked child,
// waited for within a time, and stopped by its process number, alone or with
// its process group.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// Polls `condition` until it holds or `timeout` passes; returns its last answer.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// In a forked child: runs the command `words` (found on PATH), or ends with 127.
[[noreturn]] void ExecCommand(std::vector<std::string> words);

// Waits up to `timeout` for the child `pid` to end and reaps it; false while it runs on.
bool WaitChild(pid_t pid, int& status, std::chrono::milliseconds timeout);

// Asks the child `pid` to end (and with it its process group, when `group`),
// gives it `grace` to do so, then kills what is left and reaps it. The child is
// reaped last: until then its number, which names the group, cannot be reused.
void StopChild(pid_t pid, bool group, std::chrono::milliseconds grace);

// A program a test started and waits for, its standard error kept in a file.
class ChildProgram {
public:
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Waits for the program to end: its exit status, or -1 when it does not end
    // in time (it is then killed) or was killed by a signal.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool Running();
    std::string Stderr() const;
    pid_t Pid() const { return m_pid; }

protected:
    // `group`: the program leads a process group of its own, which goes with it when it is killed.
    explicit ChildProgram(bool group);
    // Kills the program if it has not ended, and removes its standard error's file.
    ~ChildProgram();
    // A new file for the program's standard error; its descriptor, or -1.
    int OpenStderr();

    pid_t m_pid = -1;

private:
    void Kill();

    bool m_group;
    int m_status = -1;
    bool m_ended = false;
    std::string m_stderrPath;
};

}  // namespace e2e
