/*
 * Keeps the strokes of the contacts down packed at the front of a fixed array, found by a linear
 * search on device and id. Down appends one, Stick changes one in place, and End closes the gap it
 * leaves. Removals shift later strokes down a slot, so a pointer from Down, Find or Stick holds
 * only until the next Down or End.
 */
#include "window/ContactStrokes.h"

#include <algorithm>

#include "window/Colours.h"

namespace window {

ContactStroke* ContactStrokes::Down(const CONTACT& contact)
{
    if (contact.primary) {
        RemoveUnstuck();
    } else if (ContactStroke* old = Find(contact)) {
        Remove(static_cast<std::size_t>(old - m_strokes.data()));
    }
    // Checked after the removals above, so a landing that replaces an old stroke finds room even
    // in a full array.
    if (m_count == m_strokes.size()) {
        return nullptr;
    }
    ContactStroke& stroke = m_strokes[m_count++];
    stroke = ContactStroke{contact.device, contact.id, contact.pt, 0, contact.primary};
    if (!contact.primary) {
        stroke.colour = kContactPalette[m_nextColour];
        // Wraps after 11 colours: a twelfth contact since the last reset is cyan again.
        m_nextColour = (m_nextColour + 1) % kContactPalette.size();
    }
    if (Now() > m_most) {
        m_most = Now();
    }
    m_countShown = m_countShown || Now() >= 2;
    return &stroke;
}

ContactStroke* ContactStrokes::Find(const CONTACT& contact)
{
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_strokes[i].device == contact.device && m_strokes[i].id == contact.id) {
            return &m_strokes[i];
        }
    }
    return nullptr;
}

void ContactStrokes::End(const CONTACT& contact)
{
    if (ContactStroke* stroke = Find(contact)) {
        Remove(static_cast<std::size_t>(stroke - m_strokes.data()));
    }
}

ContactStroke* ContactStrokes::Stick(const CONTACT& contact)
{
    ContactStroke* stroke = Find(contact);
    if (!stroke) {
        return nullptr;
    }
    if (stroke->primary) {
        stroke->primary = false;
        stroke->colour = kWhite;
    }
    stroke->stuck = true;
    stroke->wasStuck = true;
    stroke->last = contact.pt;
    m_countShown = true;
    return stroke;
}

int ContactStrokes::Stuck() const
{
    return static_cast<int>(std::count_if(begin(), end(), [](const ContactStroke& s) { return s.stuck; }));
}

void ContactStrokes::RemoveUnstuck()
{
    std::size_t kept = 0;
    // Compacts in place: `kept` never passes `i`, so no stroke is overwritten before it is read.
    for (std::size_t i = 0; i < m_count; ++i) {
        if (m_strokes[i].wasStuck) {
            m_strokes[kept++] = m_strokes[i];
        }
    }
    m_count = kept;
    if (m_count == 0) {
        m_nextColour = 0;
    }
}

void ContactStrokes::Remove(std::size_t index)
{
    for (std::size_t i = index + 1; i < m_count; ++i) {
        m_strokes[i - 1] = m_strokes[i];
    }
    --m_count;
    if (m_count == 0) {
        m_nextColour = 0;  // the next contacts are a new touch: their colours start again
    }
}

}  // namespace window
