// Files as the program writes them: whole, in one step, or not at all. On
// failure `problem`, when given, says why in a few words and the system's
// reason ("cannot create a file there: Permission denied").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a regular file, at most `limit` of them; nothing for a missing
// or unreadable file, a directory, a device, a FIFO or a socket. Never blocks.
std::optional<std::string> ReadRegularFile(const char* path, std::size_t limit);

// Whether `path` names a directory that exists.
bool IsDirectory(const std::string& path);

// Whether a new file can be made beside `path`, tried with a temporary one
// that is removed again.
bool CanCreateBeside(const std::string& path, std::string* problem);

// Writes `text` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`, so that a reader sees the old file or the new one,
// never part of one. Nothing is left behind on failure.
bool ReplaceFile(const std::string& path, std::string_view text, std::string* problem);

// Writes `text` to standard output and flushes it.
bool WriteStandardOutput(std::string_view text, std::string* problem);

}  // namespace platform
