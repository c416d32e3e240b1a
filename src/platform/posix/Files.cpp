#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool FailErrno(std::string* problem, const std::string& what)
{
    if (problem != nullptr) {
        *problem = what + ": " + std::strerror(errno);
    }
    return false;
}

// A new file beside `path`, made with the user's umask; its name in `temp`.
// On failure, -1 and the reason in `problem`.
int CreateBeside(const std::string& path, std::string& temp, std::string* problem)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(counter++);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    FailErrno(problem, "cannot create a file there");
    return -1;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CanCreateBeside(const std::string& path, std::string* problem)
{
    std::string temp;
    const int fd = CreateBeside(path, temp, problem);
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(temp.c_str());
    return true;
}

bool ReplaceFile(const std::string& path, std::string_view text, std::string* problem)
{
    std::string temp;
    const int fd = CreateBeside(path, temp, problem);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text) && fsync(fd) == 0;
    const int writeErrno = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : writeErrno;
        unlink(temp.c_str());
        return FailErrno(problem, "cannot write the file");
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(temp.c_str());
        errno = renameErrno;
        return FailErrno(problem, "cannot replace the file");
    }
    return true;
}

bool WriteStandardOutput(std::string_view text, std::string* problem)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return FailErrno(problem, "cannot write to standard output");
    }
    return true;
}

std::optional<std::string> ReadRegularFile(const char* path, std::size_t limit)
{
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(std::min<std::size_t>(limit, info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace platform
