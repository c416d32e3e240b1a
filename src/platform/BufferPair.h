// Which of two shared buffers a present shows, and what must be copied first.
#pragma once

#include <vector>

#include "platform/DirtyRegion.h"
#include "platform/Types.h"

namespace platform {

// The canvas draws into the first buffer, the frame, at all times; the second,
// the spare, exists because a compositor may hold a buffer for as long as it
// shows it. A present shows the frame itself while the compositor has released
// it. While the compositor still holds the frame, the spare is brought up to
// date, by copying from the frame what it lacks, and shown instead; the
// compositor then lets go of the frame. Nothing is ever written into the spare
// while it is held. A spare that is never needed is never written, so a
// compositor that releases buffers promptly costs no second framebuffer.
class BufferPair {
public:
    enum Buffer { kFrame = 0, kSpare = 1 };

    struct Plan {
        Buffer show = kFrame;
        std::vector<RECT> copy;  // from the frame into the spare, before the spare is shown
    };

    // New buffers of `width` x `height` pixels: neither held, the spare blank.
    void Reset(int width, int height);
    // The rectangles that changed since the last present (right and bottom
    // excluded); the chosen buffer counts as held from here on.
    Plan Present(const std::vector<RECT>& dirty);
    // The compositor let go of `buffer`.
    void Released(Buffer buffer);
    bool Held(Buffer buffer) const { return m_held[buffer]; }

private:
    bool m_held[2] = {false, false};
    DirtyRegion m_spareLacks;  // where the spare differs from the frame
};

}  // namespace platform
