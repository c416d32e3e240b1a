// The Pango path of the program's text (platform/Text.h): every text shaped and
// drawn by Pango itself. The glyph cache is built from it and checked against it.
#pragma once

#include <string_view>

#include "platform/Text.h"

namespace platform::text {

// Draws `utf8` as DrawText does, always through Pango.
RECT DrawWithPango(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8, const TextStyle& style);

}  // namespace platform::text
