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
// of a stream at a time. It watches how much text the parser holds at once
// (from the start of the latest string or number on) and ends the text early
// when that passes kReplayMaxRun.
class ReportSource {
public:
    explicit ReportSource(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}
    explicit ReportSource(std::istream& in) : m_in(&in), m_buffer(std::size_t{1} << 16) {}

    bool AtEnd() { return (m_at == m_end && !Refill()) || m_overlong; }
    char Peek() const { return *m_at; }
    void Advance() { Watch(*m_at++); }
    bool Overlong() const { return m_overlong; }

private:
    bool Refill();
    void Watch(char c)
    {
        if (m_inString) {
            m_inString = m_escape || c != '"';
            m_escape = !m_escape && c == '\\';
        } else {
            const bool starts = c == '-' || (c >= '0' && c <= '9');
            if (c == '"' || (starts && !m_inNumber)) {
                m_run = 0;
            }
            m_inString = c == '"';
            m_inNumber = starts || (m_inNumber && (c == '.' || c == 'e' || c == 'E' || c == '+'));
        }
        m_overlong = ++m_run > kReplayMaxRun;
    }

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
