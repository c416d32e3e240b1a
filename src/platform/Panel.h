// The loop a popup menu and the results overlay both run while they are shown
// over their window: each covers part of it, reads the window's messages
// itself until it closes, and then puts back what lay under it.
#pragma once

#include <functional>

#include "platform/Surface.h"
#include "platform/Types.h"

class CWnd;

namespace platform {

// What a panel makes of one of the window's messages.
enum class PanelStep {
    kKeep,    // nothing changed
    kRedraw,  // what it shows changed
    kClose,   // it ends, and the message was its own
    kYield,   // it ends, and the message is the window's: it is posted there
};

// Draws a panel over `box` of `owner`'s framebuffer with `draw` and hands it
// the window's messages through `step` until it ends; then what lay under the
// box is put back. Returns the message that ended it, or a message of 0 when
// the window cannot show it (it has no native window or no framebuffer).
MSG RunPanel(CWnd& owner, const RECT& box, const std::function<void(Surface&)>& draw,
             const std::function<PanelStep(const MSG&)>& step);

}  // namespace platform
