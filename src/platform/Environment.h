// What the program reads of the environment it was started in: its variables
// its current directory and the name of the host it runs on.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The value of the environment variable `name`; null when it is unset. The
// text stays valid until the variable is changed.
const char* EnvironmentVariable(const char* name);

// Sets the environment variable `name` to `value`, unless it is set already.
void SetEnvironmentDefault(const char* name, const char* value);

// The current directory's full path; nothing when it cannot be read (it was
// removed, or its path is too long).
std::optional<std::string> CurrentDirectory();

// The host's name as the system gives it; empty when it cannot be read.
std::string HostName();

}  // namespace platform
