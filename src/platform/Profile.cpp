#include "platform/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/ProfileFormat.h"

namespace {

// The sections of the file at `path`, from its first kProfileReadLimit bytes.
// One byte more is read to learn whether the file goes on past the limit; if
// it does, the line the limit falls in is left out, so that no value is read
// cut short or with half a character.
std::vector<platform::profile::Section> ReadProfile(const char* path)
{
    std::optional<std::string> bytes = platform::ReadRegularFile(path, kProfileReadLimit + 1);
    if (!bytes) {
        return {};
    }
    const bool cut = bytes->size() > kProfileReadLimit;
    if (cut) {
        bytes->resize(kProfileReadLimit);
    }
    return platform::profile::Parse(*bytes, cut);
}

}  // namespace

std::size_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                     std::size_t size, const char* path)
{
    namespace profile = platform::profile;
    const std::vector<profile::Section> sections = path ? ReadProfile(path) : std::vector<profile::Section>{};
    if (!key) {
        return profile::CopyKeyList(section ? profile::FindSection(sections, section) : nullptr, buffer, size);
    }
    if (section) {
        if (const std::optional<std::string> value = profile::FindValue(sections, section, key)) {
            return profile::CopyValue(*value, buffer, size);
        }
    }
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    return profile::CopyValue(fallback, buffer, size);
}

namespace platform {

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
