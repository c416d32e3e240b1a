/*
 * Holds one contact key from Closed and compares each touch message with it in Takes; a lift
 * leaves the key set, and the same pair's next landing clears it.
 */
#include "window/ClosingTouch.h"

namespace window {

void ClosingTouch::Closed(const MSG& closing)
{
    if (closing.message == WM_CONTACTDOWN) {
        m_contact = measure::ContactKey{closing.contact.device, closing.contact.id};
    }
}

bool ClosingTouch::Takes(const MSG& msg)
{
    if (!m_contact || !msg.touch || measure::ContactKey{msg.contact.device, msg.contact.id} != *m_contact) {
        return false;
    }
    if (msg.message == WM_CONTACTDOWN) {
        m_contact.reset();  // the same id on a new contact
        return false;
    }
    return true;
}

}  // namespace window
