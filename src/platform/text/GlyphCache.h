// A fast path for the program's frequent text (platform/Text.h), such as the
// coordinate readout drawn at every move: each character's coverage is rendered
// once by Pango, with the kerning between every two characters, and texts are
// then put together from them, which skips shaping (most of Pango's cost). It
// serves only after a self-check has shown that the put-together pixels equal
// Pango's own for every pair of neighbours.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Text.h"

namespace platform::text {

// Draws as DrawText does when the fast path serves `utf8` in `style`: the
// frequent text's style, and its characters only. Otherwise returns nothing and
// draws nothing.
std::optional<RECT> DrawCached(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8,
                               const TextStyle& style);

// Builds and checks the fast path for the frequent text now, instead of at its first use.
void PrepareCache();

// Whether the fast path serves the frequent text (after its check).
bool CacheUsable();

}  // namespace platform::text
