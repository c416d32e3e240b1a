// Files that are not regular files, made by the tests themselves in a
// temporary directory: the tests never name a system device.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

// The kind of file at `path` (S_IFREG, S_IFCHR, S_IFIFO, S_IFLNK, ...), not
// following a link; 0 when there is none.
inline mode_t TypeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

// A character device node of our own, the system's null (1, 3) or full (1, 7)
// device under another name; empty where nodes cannot be made or opened here.
inline std::string MakeDevice(const TempDir& dir, const char* name, unsigned minor)
{
    const std::string path = dir.File(name);
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return {};
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};  // a file system mounted without devices
    }
    close(fd);
    return path;
}

}  // namespace testing_support
