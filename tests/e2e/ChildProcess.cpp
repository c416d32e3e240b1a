/*
 * Runs commands in child processes and learns of their end by polling against a steady clock, with
 * short sleeps between looks. ChildProgram holds one child's number, wait status and stderr path.
 * Wait, Running and Kill can each reap the child and set m_ended, after which its number is no
 * longer signalled or waited for.
 */
#include "tests/e2e/ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/support/TempDir.h"

namespace e2e {

using Clock = std::chrono::steady_clock;

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > end) {
            // One last look, since the condition may have come true during the final sleep.
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void ExecCommand(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // execvp needs the closing null; the pointers borrow from words, which must stay unchanged
    // until then.
    argv.push_back(nullptr);
    if (!words.empty()) {
        execvp(argv[0], argv.data());
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent by the fork.
    _exit(127);
}

bool WaitChild(pid_t pid, int& status, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (true) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return true;
        }
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void StopChild(pid_t pid, bool group, std::chrono::milliseconds grace)
{
    const pid_t target = group ? -pid : pid;
    kill(target, SIGTERM);
    const auto end = Clock::now() + grace;
    siginfo_t info{};
    while (Clock::now() < end) {
        // With WNOHANG, waitid also returns 0 while the child still runs; only si_pid tells the
        // two apart.
        info.si_pid = 0;
        // WNOWAIT leaves it a zombie, to be reaped once the rest of its group is gone.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(target, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
}

ChildProgram::ChildProgram(bool group) : m_group(group) {}

ChildProgram::~ChildProgram()
{
    if (!m_ended && m_pid > 0) {
        Kill();
    }
    if (!m_stderrPath.empty()) {
        unlink(m_stderrPath.c_str());
    }
}

int ChildProgram::OpenStderr()
{
    char path[] = "/tmp/touchtest-stderr-XXXXXX";
    // mkstemp fills in the X's in place, so the path is copied afterwards.
    const int fd = mkstemp(path);
    m_stderrPath = path;
    return fd;
}

void ChildProgram::Kill()
{
    kill(m_group ? -m_pid : m_pid, SIGKILL);
    waitpid(m_pid, &m_status, 0);
    m_ended = true;
}

int ChildProgram::Wait(std::chrono::milliseconds timeout)
{
    if (!m_ended && m_pid > 0) {
        if (!WaitChild(m_pid, m_status, timeout)) {
            Kill();
            return -1;
        }
        m_ended = true;
    }
    return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

bool ChildProgram::Running()
{
    // Reaping here keeps the status, so a later Wait returns it at once.
    if (!m_ended && m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_ended = true;
    }
    return !m_ended && m_pid > 0;
}

std::string ChildProgram::Stderr() const
{
    return testing_support::ReadFile(m_stderrPath);
}

}  // namespace e2e
