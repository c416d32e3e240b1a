// The messages the platform sends for one change of a contact, for tests that
// send them without the platform.
#pragma once

#include <vector>

#include "platform/Types.h"

namespace testing_support {

// A contact's own message and, for the primary contact, the mouse message the
// platform makes from it; both carry the contact, as the platform's do.
inline std::vector<MSG> ContactMessages(UINT message, const CONTACT& contact)
{
    MSG msg{message, 0, 0, contact.pt, true};
    msg.contact = contact;
    std::vector<MSG> messages{msg};
    if (contact.primary) {
        msg.message = message == WM_CONTACTDOWN     ? WM_LBUTTONDOWN
                      : message == WM_CONTACTUPDATE ? WM_MOUSEMOVE
                      : message == WM_CONTACTUP     ? WM_LBUTTONUP
                                                    : WM_CANCELMODE;
        msg.wParam = msg.message == WM_LBUTTONUP || msg.message == WM_CANCELMODE ? 0 : MK_LBUTTON;
        messages.push_back(msg);
    }
    return messages;
}

}  // namespace testing_support
