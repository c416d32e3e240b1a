// Where the report goes when the program ends: a file replaced in one step,
// a device or FIFO written into where it is, or standard output for "-".
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace report {

// Whether a report could be written to `path` at all: a device or FIFO there
// is writable, or the directory of the file it names (through any link) takes
// a new one, tried without leaving a name behind. "-" always can.
// On failure `problem` says why in a few words.
bool CanWriteReport(const std::string& path, std::string* problem);

// Writes `text` to `path` as platform::WriteFile does: a regular file is
// replaced in one step by one written whole beside it, keeping its mode, the
// file a link leads to is replaced and the link stays, a device or FIFO is
// written into and stays; for "-", writes it to standard output. Nothing is
// left behind on failure, and `problem` says why in a few words.
bool WriteReport(const std::string& path, std::string_view text, std::string* problem);

// How a saved report to judge again was opened.
enum class ReportOpened {
    kOpen,
    kUnfit,       // no regular file of at most the limit (a FIFO, a device, a directory, a larger file)
    kUnreadable,  // missing, or not to be opened or read
};

// Hands `read` a stream over the saved report at `path`, read a chunk at a time
// as the stream is read, when it is a regular file of at most `limit` bytes.
// Never waits, not even on a FIFO that nothing writes to. A read error
// midway is kUnreadable.
ReportOpened ReadReportFile(const std::string& path, std::size_t limit, const std::function<void(std::istream&)>& read);

}  // namespace report
