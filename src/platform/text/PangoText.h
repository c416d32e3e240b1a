// The Pango path of the program's text (platform/Text.h): every text shaped and
// drawn by Pango itself. The glyph cache is built from it and checked against it.
#pragma once

#include <string_view>

#include "platform/Text.h"

typedef struct _PangoLayout PangoLayout;

namespace platform::text {

// A layout in `font`, kept for the life of the process, once the fonts are
// loaded. A `wrapping` one is set up (width, wrapping, ellipsis, alignment) by
// whoever lays a text out in it; the others never are.
PangoLayout* KeptLayout(const FontSpec& font, bool wrapping = false);
// The layout's text: `utf8`, with invalid sequences as replacement characters.
void SetLayoutText(PangoLayout* layout, std::string_view utf8);
// Draws `layout` with its origin at (left, top), clipped to `clip`, on its
// logical box filled first when `style.opaque`. Returns that box, unclipped.
RECT ShowLayout(Surface& surface, const RECT& clip, PangoLayout* layout, long long left, int top,
                const TextStyle& style);

// Draws `utf8` as DrawText does, always through Pango.
RECT DrawWithPango(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8, const TextStyle& style);

}  // namespace platform::text
