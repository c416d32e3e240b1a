// The text of a report handed to its reader a character at a time, from
// memory or from a stream a chunk at a time, so that reading a file never
// holds the whole of it.
#pragma once

#include <cstddef>
#include <istream>
#include <iterator>
#include <string_view>
#include <vector>

namespace report {

// The JSON library keeps the text of the value it is reading (a string, a
// number, or the brackets and words since the last of those) whole; a report
// has a name or a number every few bytes.
constexpr std::size_t kReplayMaxRun = std::size_t{1} << 20;

// The text handed to the parser a character at a time, from memory or a chunk
// of a stream at a time. Each chunk is looked through before the parser reads
// it for how much text the parser would hold at once (from the start of the
// latest string or number on); the text ends early where that passes
// kReplayMaxRun.
class ReportSource {
public:
    explicit ReportSource(std::string_view text) : m_text(text) {}
    explicit ReportSource(std::istream& in) : m_in(&in), m_buffer(kChunk) {}

    bool AtEnd() { return m_at == m_end && !Refill(); }
    char Peek() const { return *m_at; }
    void Advance() { ++m_at; }
    bool Overlong() const { return m_overlong; }
    // The text of the chunk not yet handed out, which a reader may take on
    // its own: Skip then hands out what follows it.
    std::string_view Buffered() const { return {m_at, static_cast<std::size_t>(m_end - m_at)}; }
    void Skip(std::size_t count) { m_at += count; }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 16;

    bool Refill();
    // Where in [at, end) the parser would hold more than kReplayMaxRun, or end.
    const char* Watch(const char* at, const char* end);

    std::string_view m_text;  // what is left of the text in memory
    std::istream* m_in = nullptr;
    std::vector<char> m_buffer;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
    std::size_t m_run = 0;
    bool m_inString = false, m_escape = false, m_inNumber = false, m_overlong = false;
};

// The source as the parser's input: an iterator and the end it is compared with.
struct ReportSourceIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    ReportSource* source = nullptr;  // null at the end
    char operator*() const { return source->Peek(); }
    ReportSourceIterator& operator++()
    {
        source->Advance();
        return *this;
    }
    bool operator==(const ReportSourceIterator& other) const
    {
        return (source == nullptr || source->AtEnd()) == (other.source == nullptr || other.source->AtEnd());
    }
};

struct ReportSourceRange {
    ReportSource* source;
    ReportSourceIterator begin() const { return {source}; }
    ReportSourceIterator end() const { return {}; }
};

}  // namespace report
