// How this system writes a file's path: which characters separate its parts
// and which paths start from a root rather than the current directory; and
// where it keeps a user's configuration.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether `c` separates the parts of a path: '/', and on Windows '\' too.
bool IsPathSeparator(char c);

// Whether `path` names its file from a root: "/srv/x"; on Windows also
// "C:\x", "C:/x", "\\server\share\x" and "\x" (the current drive's root).
bool IsAbsolutePath(std::string_view path);

// `name` inside `directory`, with the system's separator between them unless
// `directory` ends in one already.
std::string JoinPath(const std::string& directory, const std::string& name);

// The folder the system itself names for a user's configuration of programs:
// %APPDATA% on Windows; empty on Linux, where the XDG variables name it.
std::string UserConfigurationFolder();

}  // namespace platform
