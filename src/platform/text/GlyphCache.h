// A fast path for short opaque texts in a small alphabet, such as the coordinate
// readout drawn at every move: each character's coverage is rendered once by
// Pango, with the kerning between every two characters, and texts are then put
// together from them, which skips shaping (most of Pango's cost). It is used
// for a font and pair of colours only after a self-check has shown that the
// put-together pixels equal Pango's own for every pair of neighbours.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Text.h"

namespace platform::text {

// The characters the fast path knows.
constexpr std::string_view kCachedAlphabet = "0123456789-= XY";

// Draws as DrawText does, when the fast path can; otherwise returns nothing
// and draws nothing.
std::optional<TextBox> DrawCached(Surface& surface, const TextBox& clip, int x, int y, std::string_view utf8,
                                  const TextStyle& style);

// Builds and checks the cache for `style` now, instead of at its first use.
void PrepareCache(const TextStyle& style);

// Whether the fast path is in use for `style` (after its check).
bool CacheUsable(const TextStyle& style);

// The Pango path, which the cache is built from and checked against.
TextBox DrawWithPango(Surface& surface, const TextBox& clip, int x, int y, std::string_view utf8,
                      const TextStyle& style);

}  // namespace platform::text
