// Files as the program writes them: whole, in one step, or not at all. On
// failure `problem`, when given, says why in a few words and the system's
// reason ("cannot create a file there: Permission denied").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a regular file, at most `limit` of them; nothing for a missing
// or unreadable file, a directory, a device, a FIFO or a socket. Never blocks.
std::optional<std::string> ReadRegularFile(const char* path, std::size_t limit);

// A file read whole: its bytes, or nothing and whether it was no regular file
// of at most the limit (a directory, a device, a FIFO, a socket, a larger file)
// rather than one that could not be opened or read.
struct WholeFile {
    std::optional<std::string> bytes;
    bool unfit = false;
};

// The whole of a regular file of at most `limit` bytes. Never blocks, not even
// on a FIFO that nothing writes to.
WholeFile ReadWholeRegularFile(const char* path, std::size_t limit);

// A regular file open for reading a part at a time, so that reading it never
// holds the whole of it. Opened without ever waiting, not even on a FIFO that
// nothing writes to.
class RegularFile {
public:
    // Opens `path` when it is a regular file of at most `limit` bytes.
    RegularFile(const char* path, std::size_t limit);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return m_handle >= 0; }
    // Not open because it was no regular file of at most the limit (a
    // directory, a device, a FIFO, a socket, a larger file), rather than one
    // that could not be opened.
    bool Unfit() const { return m_unfit; }
    // Up to `size` bytes into `buffer`: how many, 0 at the end of the file;
    // nothing on a read error.
    std::optional<std::size_t> Read(char* buffer, std::size_t size);

private:
    std::intptr_t m_handle = -1;  // a descriptor, or on Windows a HANDLE; -1 when not open
    bool m_unfit = false;
};

// Whether `path` names a directory that exists.
bool IsDirectory(const std::string& path);

// Whether the two paths name one file: the same device and inode where both
// exist (through any links), else the same place once the existing part of
// each path is resolved.
bool SameFile(const std::string& a, const std::string& b);

// Whether WriteFile could write to `path`: a device or FIFO there is open to
// the user for writing, or a new file can be made in the directory of the file
// a link there leads to (tried without leaving a name behind).
bool CanWriteFile(const std::string& path, std::string* problem);

// Writes `text` to `path`. A regular file, or none yet, is replaced in one
// step by a file written whole beside it first (unnamed until whole where the
// file system allows, a uniquely named temporary otherwise), so that a reader
// sees the old file or the new one, never part of one; an existing file keeps
// its mode. A link is followed: the file it leads to is replaced, the link
// stays. A device or a FIFO is written into where it is, never replaced; a
// FIFO that nothing reads is an error, not a wait. Nothing of ours is left
// behind on failure.
bool WriteFile(const std::string& path, std::string_view text, std::string* problem);

// Writes `text` to standard output and flushes it.
bool WriteStandardOutput(std::string_view text, std::string* problem);

}  // namespace platform
