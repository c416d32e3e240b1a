#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

// Links followed before a path counts as a loop, as the kernel's own limit.
constexpr int kMaxLinks = 40;

bool Fail(std::string* problem, const std::string& what)
{
    if (problem != nullptr) {
        *problem = what;
    }
    return false;
}

bool FailErrno(std::string* problem, const std::string& what)
{
    return Fail(problem, what + ": " + std::strerror(errno));
}

// The path a chain of symbolic links at `path` ends in, which need not exist:
// a report through a link replaces the file it leads to, and the link stays.
bool FollowLinks(const std::string& path, std::string& target, std::string* problem)
{
    target = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            return FailErrno(problem, "cannot follow the link");
        }
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        target = link.front() == '/' || slash == std::string::npos ? link : target.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return FailErrno(problem, "cannot follow the link");
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new file beside `path` under a name no other writer has, made with the
// user's umask; its name in `temp`. On failure, -1 and the reason in `problem`.
int CreateNamedBeside(const std::string& path, std::string& temp, std::string* problem)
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

// A file with no name in the directory of `path`, which a killed program
// leaves nothing of; -1 with errno where the file system makes none.
int CreateUnnamedBeside(const std::string& path)
{
    return open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Whether the file system cannot make unnamed files, rather than refusing one.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errno = written == 0 ? EIO : errno;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The bytes, flushed to disk, and the descriptor closed; errno says why not.
bool WriteAndClose(int fd, std::string_view text, bool flush)
{
    const bool written = WriteAll(fd, text) && (!flush || fsync(fd) == 0);
    const int writeErrno = errno;
    const bool closed = close(fd) == 0;
    errno = written ? errno : writeErrno;
    return written && closed;
}

// A device or a FIFO is written into where it is: replacing it would take the
// node from everyone else. Opened without waiting, so that a FIFO nothing
// reads is an error, then written to as any reader reads.
bool WriteInPlace(const std::string& path, std::string_view text, std::string* problem)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENXIO ? Fail(problem, "nothing reads from it") : FailErrno(problem, "cannot open it");
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
        close(fd);
        return Fail(problem, "it changed while it was written");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return WriteAndClose(fd, text, false) || FailErrno(problem, "cannot write the file");
}

// The new file takes the old one's owner and mode, as far as the user may.
void KeepMode(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only the owner's own files change hands; the mode is kept all the same.
    }
    fchmod(fd, old.st_mode & 07777);
}

// Gives the unnamed file `fd` the name `target`: directly where none is there
// yet, else under a unique name first, renamed over it once whole.
bool LinkUnnamed(int fd, const std::string& target)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    static unsigned counter = 0;
    for (int attempt = 0; errno == EEXIST && attempt < 100; ++attempt) {
        const std::string temp = target + ".tmp." + std::to_string(getpid()) + ".l" + std::to_string(counter++);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (rename(temp.c_str(), target.c_str()) == 0) {
                return true;
            }
            const int renameErrno = errno;
            unlink(temp.c_str());
            errno = renameErrno;
            return false;
        }
    }
    return false;
}

// Writes through an unnamed file; `unsupported` when the file system (or a
// missing /proc) leaves that way closed, and the named way is to be taken.
bool ReplaceThroughUnnamed(const std::string& target, const struct stat* old, std::string_view text,
                           std::string* problem, bool& unsupported)
{
    const int fd = CreateUnnamedBeside(target);
    unsupported = fd < 0 && NoUnnamedFiles(errno);
    if (fd < 0) {
        return unsupported || FailErrno(problem, "cannot create a file there");
    }
    if (old != nullptr) {
        KeepMode(fd, *old);
    }
    if (!WriteAll(fd, text) || fsync(fd) != 0) {
        const int writeErrno = errno;
        close(fd);
        errno = writeErrno;
        return FailErrno(problem, "cannot write the file");
    }
    const bool linked = LinkUnnamed(fd, target);
    unsupported = !linked && errno == ENOENT;  // no /proc to name the file by
    const int linkErrno = errno;
    close(fd);
    errno = linkErrno;
    return linked || unsupported || FailErrno(problem, "cannot replace the file");
}

bool ReplaceThroughNamed(const std::string& target, const struct stat* old, std::string_view text, std::string* problem)
{
    std::string temp;
    const int fd = CreateNamedBeside(target, temp, problem);
    if (fd < 0) {
        return false;
    }
    if (old != nullptr) {
        KeepMode(fd, *old);
    }
    if (!WriteAndClose(fd, text, true)) {
        const int writeErrno = errno;
        unlink(temp.c_str());
        errno = writeErrno;
        return FailErrno(problem, "cannot write the file");
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        const int renameErrno = errno;
        unlink(temp.c_str());
        errno = renameErrno;
        return FailErrno(problem, "cannot replace the file");
    }
    return true;
}

// Opens `path` for reading and describes it in `info`; -1 when it cannot be.
// O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
int OpenForReading(const char* path, struct stat& info)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 && fstat(fd, &info) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Up to `count` bytes into `bytes`, fewer when the file ends first; false on a
// read error, with what was read before it.
bool ReadUpTo(int fd, std::size_t count, std::string& bytes)
{
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            bytes.resize(got);
            return n == 0;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool IsDirectory(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat infoA {
    }, infoB{};
    const bool hasA = stat(a.c_str(), &infoA) == 0;
    const bool hasB = stat(b.c_str(), &infoB) == 0;
    if (hasA && hasB) {
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    }
    std::string targetA, targetB;
    if (hasA || hasB || !FollowLinks(a, targetA, nullptr) || !FollowLinks(b, targetB, nullptr)) {
        return false;
    }
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(targetA, ignored), ignored) ==
           std::filesystem::weakly_canonical(std::filesystem::absolute(targetB, ignored), ignored);
}

bool CanWriteFile(const std::string& path, std::string* problem)
{
    std::string target;
    if (!FollowLinks(path, target, problem)) {
        return false;
    }
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISSOCK(info.st_mode) || S_ISDIR(info.st_mode)) {
            return Fail(problem, "not a file, a device or a FIFO");
        }
        return access(target.c_str(), W_OK) == 0 || FailErrno(problem, "cannot write it");
    }
    if (const int unnamed = CreateUnnamedBeside(target); unnamed >= 0) {
        close(unnamed);
        return true;
    }
    if (!NoUnnamedFiles(errno)) {
        return FailErrno(problem, "cannot create a file there");
    }
    std::string temp;
    const int fd = CreateNamedBeside(target, temp, problem);
    if (fd < 0) {
        return false;
    }
    close(fd);
    unlink(temp.c_str());
    return true;
}

bool WriteFile(const std::string& path, std::string_view text, std::string* problem)
{
    std::string target;
    if (!FollowLinks(path, target, problem)) {
        return false;
    }
    struct stat info {};
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        return WriteInPlace(target, text, problem);
    }
    bool unsupported = false;
    if (!ReplaceThroughUnnamed(target, exists ? &info : nullptr, text, problem, unsupported)) {
        return false;
    }
    return !unsupported || ReplaceThroughNamed(target, exists ? &info : nullptr, text, problem);
}

bool WriteStandardOutput(std::string_view text, std::string* problem)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return FailErrno(problem, "cannot write to standard output");
    }
    return true;
}

WholeFile ReadWholeRegularFile(const char* path, std::size_t limit)
{
    struct stat info {};
    const int fd = OpenForReading(path, info);
    if (fd < 0) {
        return {};
    }
    WholeFile file;
    file.unfit = !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit;
    std::string bytes;
    if (!file.unfit && ReadUpTo(fd, static_cast<std::size_t>(info.st_size), bytes)) {
        file.bytes = std::move(bytes);
    }
    close(fd);
    return file;
}

RegularFile::RegularFile(const char* path, std::size_t limit)
{
    struct stat info {};
    const int fd = OpenForReading(path, info);
    if (fd < 0) {
        return;
    }
    m_unfit = !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit;
    if (m_unfit) {
        close(fd);
        return;
    }
    m_handle = fd;
}

RegularFile::~RegularFile()
{
    if (m_handle >= 0) {
        close(m_handle);
    }
}

std::optional<std::size_t> RegularFile::Read(char* buffer, std::size_t size)
{
    while (m_handle >= 0) {
        const ssize_t n = read(m_handle, buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadRegularFile(const char* path, std::size_t limit)
{
    struct stat info {};
    const int fd = OpenForReading(path, info);
    if (fd < 0) {
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    // A read error keeps the bytes read before it.
    std::string bytes;
    ReadUpTo(fd, std::min(limit, info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0), bytes);
    close(fd);
    return bytes;
}

}  // namespace platform
