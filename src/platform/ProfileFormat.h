// The sectioned text format of profile files, read from bytes already in memory:
//   [section]
//   key=value
// with the lookups the program's settings use. Section and key names match
// ignoring ASCII case; text is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// A name, or a value, ends at its first NUL byte; the rest of its line is read
// as if the NUL were any other character.
struct Entry {
    std::string key;    // trimmed, as written
    std::string value;  // trimmed, one pair of matching quotes removed
    // False for a line without '=': it takes its name, so that a later key of
    // that name is not found, but it has no value and is no key to list.
    bool isKey = true;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;  // named lines in file order, duplicates included
};

// The sections of a file in order; lines before the first header form the
// section named "". A file beginning with a UTF-8, UTF-16LE or UTF-16BE byte
// order mark is decoded to UTF-8; any other is taken byte for byte. `cut` says
// that the bytes stop short of the file's end: the line they stop in is then
// left out whole rather than read as a shorter line.
std::vector<Section> Parse(std::string_view bytes, bool cut = false);

// The first section of that name, or null.
const Section* FindSection(const std::vector<Section>& sections, std::string_view name);
// The value of the first key of that name in the first section of that name.
std::optional<std::string> FindValue(const std::vector<Section>& sections, std::string_view section,
                                     std::string_view key);

// Writes into `buffer` of `size` bytes as the profile functions do: a value
// (or the default) cut to size - 1 bytes and ended by NUL; returns its length.
std::size_t CopyValue(std::string_view value, char* buffer, std::size_t size);
// Writes a key list, the names of the key lines (lines without '=' are left
// out): each name ended by NUL, the list by one more. A list that does not fit
// in size - 1 bytes is cut to size - 2 bytes and ended by two NULs.
// Returns the bytes written, the final NUL not counted.
std::size_t CopyKeyList(const Section* section, char* buffer, std::size_t size);

// Blanks trimmed around names and values: space, tab, vertical tab, form feed and ^Z.
std::string_view Trim(std::string_view text);

}  // namespace platform::profile
