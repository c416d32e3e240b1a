// The touch that closed a panel over the window, such as the results overlay:
// it does nothing else, so its contact's messages go nowhere until it lifts.
#pragma once

#include <optional>

#include "measure/Session.h"
#include "platform/Types.h"

namespace window {

class ClosingTouch {
public:
    // `closing` is the message that closed the panel; only a touch landing is kept.
    void Closed(const MSG& closing);
    // Whether `msg` belongs to the kept touch, and goes nowhere. A new contact
    // landing with the same id is another touch, which ends it.
    bool Takes(const MSG& msg);

private:
    std::optional<measure::ContactKey> m_contact;
};

}  // namespace window
