#include "platform/Paths.h"

#include "platform/Environment.h"

namespace platform {

// Windows takes either slash between the parts of a path and writes the backslash.
bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsAbsolutePath(std::string_view path)
{
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && IsPathSeparator(path[2]);
    return drive || (!path.empty() && IsPathSeparator(path.front()));
}

std::string JoinPath(const std::string& directory, const std::string& name)
{
    return directory + (!directory.empty() && IsPathSeparator(directory.back()) ? "" : "\\") + name;
}

// The roaming folder, as the environment names it; the XDG variables, which
// tools ported from Linux may set, are not the system's.
std::string UserConfigurationFolder()
{
    const char* appData = EnvironmentVariable("APPDATA");
    return appData ? appData : "";
}

}  // namespace platform
