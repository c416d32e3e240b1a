// Where the report goes when the program ends: a file replaced in one step,
// or standard output for "-".
#pragma once

#include <string>
#include <string_view>

namespace report {

// Whether a report could be written to `path` at all: its directory exists and
// takes a new file (tried with a temporary one, removed again). "-" always can.
// On failure `problem` says why in a few words.
bool CanWriteReport(const std::string& path, std::string* problem);

// Writes `text` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`; for "-", writes it to standard output. Nothing is
// left behind on failure, and `problem` says why in a few words.
bool WriteReport(const std::string& path, std::string_view text, std::string* problem);

}  // namespace report
