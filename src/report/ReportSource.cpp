/*
 * Keeps the parser's window of text filled, from the stream's buffer or from slices of the text in
 * memory, and scans each new chunk before a character of it is handed out. The scan's state lives
 * in members, so a string or number split across chunks is still measured whole. Where a run
 * passes the limit the chunk is cut short, and later refills give nothing.
 */
#include "report/ReportSource.h"

#include <algorithm>

namespace report {

bool ReportSource::Refill()
{
    if (m_overlong) {
        return false;
    }
    if (m_in) {
        if (!*m_in) {
            return false;
        }
        m_in->read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_at = m_buffer.data();
        m_end = m_at + m_in->gcount();
    } else {
        const std::size_t size = std::min(m_text.size(), kChunk);
        m_at = m_text.data();
        m_end = m_at + size;
        m_text.remove_prefix(size);
    }
    m_end = Watch(m_at, m_end);
    return m_at != m_end;
}

const char* ReportSource::Watch(const char* at, const char* end)
{
    for (; at != end; ++at) {
        const char c = *at;
        if (m_inString) {
            m_inString = m_escape || c != '"';
            // After two backslashes the second clears the escape the first set, so a quote that
            // follows closes the string.
            m_escape = !m_escape && c == '\\';
        } else {
            const bool starts = c == '-' || (c >= '0' && c <= '9');
            if (c == '"' || (starts && !m_inNumber)) {
                m_run = 0;
            }
            m_inString = c == '"';
            m_inNumber = starts || (m_inNumber && (c == '.' || c == 'e' || c == 'E' || c == '+'));
        }
        if (++m_run > kReplayMaxRun) {
            m_overlong = true;
            return at;
        }
    }
    return end;
}

}  // namespace report
