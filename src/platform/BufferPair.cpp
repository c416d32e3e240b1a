#include "platform/BufferPair.h"

namespace platform {

void BufferPair::Reset(int width, int height)
{
    m_held[kFrame] = m_held[kSpare] = false;
    m_spareLacks.Clear();
    m_spareLacks.Add(RECT{0, 0, width, height});
}

BufferPair::Plan BufferPair::Present(const std::vector<RECT>& dirty)
{
    for (const RECT& r : dirty) {
        m_spareLacks.Add(r);
    }
    Plan plan;
    // With both held (a release not yet read), the frame is shown again: it
    // holds the newest pixels, and the spare must not be written.
    if (!m_held[kFrame] || m_held[kSpare]) {
        plan.show = kFrame;
    } else {
        plan.show = kSpare;
        plan.copy = m_spareLacks.Rects();
        m_spareLacks.Clear();
    }
    m_held[plan.show] = true;
    return plan;
}

void BufferPair::Released(Buffer buffer)
{
    m_held[buffer] = false;
}

}  // namespace platform
