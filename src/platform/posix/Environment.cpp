#include "platform/Environment.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

const char* EnvironmentVariable(const char* name)
{
    return std::getenv(name);
}

void SetEnvironmentDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

std::optional<std::string> CurrentDirectory()
{
    std::string cwd(4096, '\0');
    if (!getcwd(cwd.data(), cwd.size())) {
        return std::nullopt;
    }
    cwd.resize(cwd.find('\0'));
    return cwd;
}

std::string HostName()
{
    // A name longer than the buffer may come back without its NUL: the last byte stays one.
    std::string name(256, '\0');
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return {};
    }
    name.resize(name.find('\0'));
    return name;
}

}  // namespace platform
