/*
 * Runs a headless Weston in a temporary directory and talks to its touch rig module over a Unix
 * socket, one text command a line. The constructor goes through it in order: write the ini, fork,
 * connect, ping, ask for the X display, read the outputs; the first step to fail leaves its
 * message in m_error and Ok() false. Answers arrive on one stream and share the buffer m_pending,
 * so a caller must read the whole answer to one command before it reads for another. Touch
 * commands do not wait for an answer; Sync is what waits for them and gathers their errors.
 */
#include "tests/e2e/WestonSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TempDir.h"

#ifndef TOUCHRIG_MODULE
#error "TOUCHRIG_MODULE must name the touch rig's compositor module"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Begins what ReadLine returns when the rig cannot answer at all; its own
// answers never begin so.
constexpr const char* kLost = "lost: ";

// The names must match those Start hands to the rig module. Sizes 800 x 600 and 640 x 480 give an
// output "headless" with mode 800x600 and an output "rig-2" with mode 640x480.
std::string IniText(const std::vector<OutputSize>& outputs)
{
    // No panel (it would cover the top of a full-screen window), no locking,
    // no fades (pixels would read dimmed for a while), no on-screen keyboard,
    // and a background of a colour the test pattern never uses.
    std::ostringstream ini;
    ini << "[core]\nidle-time=0\n\n[shell]\npanel-position=none\nlocking=false\nanimation=none\n"
           "close-animation=none\nstartup-animation=none\nfocus-animation=none\nbackground-color=0xff400040\n\n"
           "[input-method]\npath=\n";
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        ini << "\n[output]\nname=" << (i == 0 ? std::string("headless") : "rig-" + std::to_string(i + 1))
            << "\nmode=" << outputs[i].width << "x" << outputs[i].height << "\n";
    }
    return ini.str();
}

}  // namespace

const char* DriverName(Driver driver)
{
    return driver == Driver::XWayland ? "XWayland" : "Wayland";
}

void PrintTo(Driver driver, std::ostream* out)
{
    *out << DriverName(driver);
}

// The time is taken whether or not the start succeeds.
WestonSession::WestonSession(const std::vector<OutputSize>& outputs)
{
    const auto start = Clock::now();
    m_ready = Start(outputs);
    m_startTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// The compositor is stopped before its directory goes, as its log and sockets live there. After
// Kill both m_control and m_pid are -1, and only the directory is left to remove.
WestonSession::~WestonSession()
{
    if (m_control >= 0) {
        close(m_control);
    }
    if (m_pid > 0) {
        StopChild(m_pid, true, std::chrono::seconds(3));
    }
    if (!m_runtimeDir.empty()) {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_runtimeDir, ignored);
    }
}

void WestonSession::Kill()
{
    if (m_control >= 0) {
        close(m_control);
        m_control = -1;
    }
    if (m_pid > 0) {
        // The negative number addresses the process group, which Launch made with the compositor
        // as its leader.
        kill(-m_pid, SIGKILL);
        int status;
        waitpid(m_pid, &status, 0);
        // The process has been reaped and its number may be used again, so the destructor must not
        // signal it.
        m_pid = -1;
    }
}

bool WestonSession::Start(const std::vector<OutputSize>& outputs)
{
    char dir[] = "/tmp/touchrig-XXXXXX";  // mkdtemp makes it 0700, as a runtime directory must be
    if (!mkdtemp(dir)) {
        m_error = "cannot make a runtime directory";
        return false;
    }
    m_runtimeDir = dir;
    std::ofstream(m_runtimeDir + "/weston.ini") << IniText(outputs);
    std::string heads;
    // The loop starts at 1 because the first output is the one named "headless". Three outputs
    // give "rig-2,rig-3", and a single one gives an empty string.
    for (std::size_t i = 1; i < outputs.size(); ++i) {
        heads += (i > 1 ? "," : "");
        heads += "rig-" + std::to_string(i + 1);
    }
    if (!Launch(heads) || !Connect(Clock::now() + std::chrono::seconds(10))) {
        return false;
    }
    const std::string display = Ask("display");
    // rfind from position 0 tests just the beginning of the answer. An error or a lost connection
    // fails here and its text goes into the message.
    if (display.rfind("display :", 0) != 0) {
        m_error = "XWayland took no display: " + display;
        return false;
    }
    // The 8 characters cut are "display " with its space, so "display :1" leaves ":1", the form
    // DISPLAY takes.
    m_xDisplay = display.substr(8);
    if (!ReadOutputs() || m_outputs.size() != outputs.size()) {
        m_error = "the compositor did not make the outputs asked for";
        return false;
    }
    return true;
}

bool WestonSession::Launch(const std::string& heads)
{
    const std::string socketArg = "--socket=" + m_socketName;
    const std::string moduleArg = std::string("--modules=") + TOUCHRIG_MODULE;
    const std::string configArg = "--config=" + m_runtimeDir + "/weston.ini";
    const std::string logArg = "--log=" + m_runtimeDir + "/weston.log";
    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        setenv("XDG_RUNTIME_DIR", m_runtimeDir.c_str(), 1);
        setenv("TOUCHRIG_SOCKET", (m_runtimeDir + "/rig.sock").c_str(), 1);
        setenv("TOUCHRIG_HEADS", heads.c_str(), 1);
        // Nothing of the display the tests themselves run under reaches the compositor or the
        // programs it starts.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        // Catches what is printed outside the log file; Diagnostics shows both.
        const int out = open((m_runtimeDir + "/weston.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        execlp("weston", "weston", "--backend=headless-backend.so", socketArg.c_str(), moduleArg.c_str(), "--xwayland",
               "--use-pixman", configArg.c_str(), logArg.c_str(), static_cast<char*>(nullptr));
        // Reached when weston could not be executed. Connect then finds the child ended and
        // reports that at once.
        _exit(127);
    }
    if (m_pid < 0) {
        m_error = "cannot fork";
        return false;
    }
    setpgid(m_pid, m_pid);  // as the child does, so that the group exists whichever runs first
    return true;
}

// Tries until the rig listens, since its socket appears some time after the fork. The deadline is
// checked after an attempt, so at least one is made.
bool WestonSession::Connect(Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/rig.sock", m_runtimeDir.c_str());
    while (true) {
        int status;
        // With WNOHANG the call returns 0 while weston still runs. Once it returns the pid the
        // child is reaped, and m_pid is cleared so that the destructor does not signal that
        // number.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_error = "weston ended at start";
            return false;
        }
        // Each attempt takes a new socket, because the state of one whose connect failed is
        // unspecified.
        m_control = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(m_control, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        close(m_control);
        m_control = -1;
        if (Clock::now() > deadline) {
            m_error = "the touch rig's socket never appeared";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A compositor that stops answering fails the test instead of hanging it.
    timeval timeout{10, 0};
    setsockopt(m_control, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (!Sync()) {
        m_error = "the touch rig does not answer";
        return false;
    }
    return true;
}

std::string WestonSession::Diagnostics() const
{
    return m_error + "\n--- weston log ---\n" + testing_support::ReadFile(m_runtimeDir + "/weston.log") +
           testing_support::ReadFile(m_runtimeDir + "/weston.out");
}

// The answer is one line an output, closed by "end". An error or lost connection does not fit the
// format, so it ends the loop with false.
bool WestonSession::ReadOutputs()
{
    m_outputs.clear();
    if (!Send("outputs\n")) {
        return false;
    }
    for (std::string line = ReadLine(); line != "end"; line = ReadLine()) {
        char name[64];
        RECT r;
        if (std::sscanf(line.c_str(), "output %63s %d %d %d %d", name, &r.left, &r.top, &r.right, &r.bottom) != 5) {
            return false;
        }
        // The rig sends width and height where RECT holds right and bottom: "output rig-2 800 0
        // 640 480" becomes {800, 0, 1440, 480}.
        r.right += r.left;
        r.bottom += r.top;
        m_outputs.push_back(r);
    }
    return true;
}

// A write may take just part of the text, so it goes on from where the last one stopped. Success
// means the bytes were handed over, not that the commands were carried out.
bool WestonSession::Send(const std::string& commands)
{
    std::size_t sent = 0;
    while (m_control >= 0 && sent < commands.size()) {
        const ssize_t n = write(m_control, commands.data() + sent, commands.size() - sent);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return m_control >= 0;
}

std::string WestonSession::ReadLine()
{
    while (true) {
        const std::size_t newline = m_pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_pending.substr(0, newline);
            m_pending.erase(0, newline + 1);
            return line;
        }
        char buffer[4096];
        const ssize_t n = m_control < 0 ? -1 : read(m_control, buffer, sizeof buffer);
        if (n <= 0) {
            // EAGAIN is how a read reports that the receive timeout set in Connect ran out; a read
            // of 0 means the other side closed the connection.
            return n < 0 && errno == EAGAIN ? std::string(kLost) + "no answer from the touch rig in time"
                                            : std::string(kLost) + "the touch rig's connection ended";
        }
        m_pending.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WestonSession::ReadExactly(void* data, std::size_t size)
{
    char* bytes = static_cast<char*>(data);
    // ReadLine may have read binary data along with the line before it, so the buffer is emptied
    // first. For 400 bytes with 150 buffered, 150 are copied and 250 read from the socket.
    const std::size_t buffered = std::min(size, m_pending.size());
    std::memcpy(bytes, m_pending.data(), buffered);
    m_pending.erase(0, buffered);
    for (std::size_t got = buffered; got < size;) {
        const ssize_t n = read(m_control, bytes + got, size - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Returns the next line whatever it is. An error still queued from an earlier command would be
// taken for this answer, so call Sync first when there may be one.
std::string WestonSession::Ask(const std::string& command)
{
    return Send(command + "\n") ? ReadLine() : std::string(kLost) + "the touch rig's connection ended";
}

bool WestonSession::Sync()
{
    // Errors for commands sent before come first; they make the answer false.
    bool clean = Send("ping\n");
    for (std::string line = ReadLine(); line != "pong"; line = ReadLine()) {
        // A lost connection must end the loop here: ReadLine would return the same text again and
        // again, and "pong" would not come.
        if (line.rfind(kLost, 0) == 0) {
            return false;
        }
        clean = false;
    }
    return clean;
}

void WestonSession::Down(int id, CPoint p)
{
    // The frame goes out in the same Send as the touch, so no other command can come between them.
    Send("down " + std::to_string(id) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframe\n");
}

void WestonSession::Motion(int id, CPoint p)
{
    Send("motion " + std::to_string(id) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframe\n");
}

void WestonSession::Up(int id)
{
    Send("up " + std::to_string(id) + "\nframe\n");
}

void WestonSession::Cancel()
{
    Send("cancel\n");
}

// `points` must not be empty. A single point gives a down and an up with no motion, the same as
// Tap.
void WestonSession::Stroke(int id, const std::vector<CPoint>& points)
{
    Down(id, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        Motion(id, points[i]);
    }
    Up(id);
}

void WestonSession::Tap(CPoint p, int id)
{
    Down(id, p);
    Up(id);
}

// The answer is a line with the size and then the raw 32-bit pixels, copied as they are: an area
// of 2 x 3 takes 24 bytes.
std::vector<std::uint32_t> WestonSession::Grab(const RECT& area)
{
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (!Send("pixels " + std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(w) + " " +
              std::to_string(h) + "\n")) {
        return {};
    }
    int gotW = 0, gotH = 0;
    // An error line, or a size other than the one asked for, stops here, before the buffer is
    // filled.
    if (std::sscanf(ReadLine().c_str(), "pixels %d %d", &gotW, &gotH) != 2 || gotW != w || gotH != h) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!ReadExactly(pixels.data(), pixels.size() * sizeof pixels[0])) {
        return {};
    }
    return pixels;
}

std::uint32_t WestonSession::At(CPoint p)
{
    const std::vector<std::uint32_t> pixel = Grab(RECT{p.x, p.y, p.x + 1, p.y + 1});
    // The value for a failed read has its top byte set, which no 0x00RRGGBB colour has, so
    // comparing it with an expected colour fails.
    return pixel.empty() ? 0xFF000000 : pixel[0];
}

bool WestonSession::Watch(CPoint p, std::uint32_t colour)
{
    char line[64];
    // The mask keeps the colour to six digits: 0xFF112233 is sent as 112233.
    std::snprintf(line, sizeof line, "watch %d %d %06x\n", p.x, p.y, colour & 0xFFFFFF);
    return Send(line);
}

// Takes the next line as the answer, so no Sync may come between Watch and this call: it would
// swallow a "seen" line and return false. An error, or silence until the receive timeout, gives
// nullopt.
std::optional<long long> WestonSession::WaitSeen()
{
    long long ns = 0;
    if (std::sscanf(ReadLine().c_str(), "seen %lld", &ns) != 1) {
        return std::nullopt;
    }
    return ns;
}

}  // namespace e2e
