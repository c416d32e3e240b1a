/*
 * Turns profile bytes into sections and entries, looks names up in them and writes results into
 * caller buffers. Parse decodes the whole text first, then splits it into lines, and ReadLine
 * appends each line's meaning to the last section opened. Lookups scan in file order, so the first
 * match wins and later duplicates stay hidden. The two Copy functions end their output with NUL
 * and cut it to the buffer's size.
 */
#include "platform/ProfileFormat.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::profile {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

// Changes A to Z alone, whatever the locale, so the bytes of a multi-byte UTF-8 character are
// compared exactly.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Picks the sequence length by range and spreads the bits six to a continuation byte: U+20AC takes
// three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; a lone surrogate or a last odd byte becomes U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    // Reads the two bytes at `i`, so callers must ensure i + 1 is in range. The casts to unsigned
    // char keep bytes from 0x80 up from turning negative before the shift.
    auto unit = [&](std::size_t i) {
        const auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>((hi << 8) | lo);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A pair needs four bytes left. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        // If the second unit is no low surrogate, only the first is replaced and the second is
        // read again by itself.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (c >= 0xD800 && c < 0xE000) ? 0xFFFD : c);
    }
    if (i < bytes.size()) {
        AppendUtf8(out, 0xFFFD);
    }
    return out;
}

// The mark is dropped as well as recognised: left in, it would stand before the first line's '['
// and that header would be read as a plain line.
std::string Decode(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return std::string(bytes.substr(3));
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        return FromUtf16(bytes.substr(2), false);
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
        return FromUtf16(bytes.substr(2), true);
    }
    return std::string(bytes);
}

std::string Unquote(std::string_view value)
{
    // The size test keeps a lone quote, which would otherwise match itself as both ends and
    // vanish.
    if (value.size() > 1 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A name or value ends at its first NUL; the line it stands in goes on.
std::string CutAtNul(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

// Adds one line's meaning to `sections`: a header opens a section, a key line
// adds a key, a line without '=' takes its name in the current section.
void ReadLine(std::string_view line, std::vector<Section>& sections)
{
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == ';') {
        return;
    }
    // The last ']' closes the name: "[a]b]" opens "a]b", and text after it is ignored. With no ']'
    // the line is read as a key line or a bare name.
    const std::size_t close = content.rfind(']');
    if (content.front() == '[' && close != std::string_view::npos) {
        sections.push_back(Section{CutAtNul(Trim(content.substr(1, close - 1))), {}});
        return;
    }
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        std::string name = CutAtNul(content);
        if (!name.empty()) {
            sections.back().entries.push_back(Entry{std::move(name), {}, false});
        }
        return;
    }
    // The first '=' divides the line, so "a=b=c" gives "a" the value "b=c". Trimming comes before
    // unquoting, so blanks inside quotes survive.
    sections.back().entries.push_back(
        Entry{CutAtNul(Trim(content.substr(0, equals))), CutAtNul(Unquote(Trim(content.substr(equals + 1)))), true});
}

}  // namespace

// Returns a view into the caller's text, valid only as long as that text is.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<Section> Parse(std::string_view bytes, bool cut)
{
    const std::string text = Decode(bytes);
    std::vector<Section> sections(1);  // the section named "", for lines before any header
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            // A last line without an end counts, unless the bytes stop inside it.
            if (!cut) {
                ReadLine(rest, sections);
            }
            break;
        }
        ReadLine(rest.substr(0, end), sections);
        // CR LF counts as one line end; a lone CR or LF ends a line too.
        const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (crlf ? 2 : 1));
    }
    return sections;
}

// The pointer refers into `sections` and lasts only while that vector is alive and unchanged. With
// "[]" as the file's first line, the empty implicit section is passed over and the written one is
// found.
const Section* FindSection(const std::vector<Section>& sections, std::string_view name)
{
    name = Trim(name);
    for (const Section& s : sections) {
        // The implicit section "" exists only where lines stand before the first header.
        if (SameName(s.name, name) && (&s != &sections.front() || !s.entries.empty())) {
            return &s;
        }
    }
    return nullptr;
}

// A key with nothing after '=' gives an empty string, not nullopt, so a caller can tell it from a
// missing key.
std::optional<std::string> FindValue(const std::vector<Section>& sections, std::string_view section,
                                     std::string_view key)
{
    const Section* s = FindSection(sections, section);
    if (!s) {
        return std::nullopt;
    }
    key = Trim(key);
    for (const Entry& e : s->entries) {
        if (SameName(e.key, key)) {
            // A name taken by a line without '=' answers with nothing.
            return e.isKey ? std::optional<std::string>(e.value) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::size_t CopyValue(std::string_view value, char* buffer, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t n = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

std::size_t CopyKeyList(const Section* section, char* buffer, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string list;
    if (section) {
        for (const Entry& e : section->entries) {
            if (e.isKey) {
                list += e.key;
                list += '\0';
            }
        }
    }
    list += '\0';
    // With keys "a" and "bc" the list is 6 bytes. A buffer of 8 takes it whole and returns 5; one
    // of 5 takes "a", NUL, "b" and two NULs and returns 3. Sizes below 2 must stay in this branch,
    // as size - 2 would wrap around below.
    if (list.size() < size - 1 || size < 2) {
        const std::size_t n = std::min(list.size(), size);
        std::memcpy(buffer, list.data(), n);
        if (n < list.size()) {
            buffer[size - 1] = '\0';
        }
        return n == 0 ? 0 : n - 1;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace platform::profile
