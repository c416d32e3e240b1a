#include "platform/Paths.h"

namespace platform {

// A backslash is a character of a file's name here, like any other.
bool IsPathSeparator(char c)
{
    return c == '/';
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + name;
}

std::string UserConfigurationFolder()
{
    return {};
}

}  // namespace platform
