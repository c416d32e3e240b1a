#include "report/ReportSource.h"

namespace report {

bool ReportSource::Refill()
{
    if (!m_in || !*m_in) {
        return false;
    }
    m_in->read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_at = m_buffer.data();
    m_end = m_at + m_in->gcount();
    return m_at != m_end;
}

}  // namespace report
