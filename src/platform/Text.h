// Text drawn into a surface, in any script, with font fallback.
#pragma once

#include <string>
#include <string_view>

#include "platform/Surface.h"
#include "platform/Types.h"

namespace platform {

// A font as the program asks for it: a family, a size in pixels and a weight.
struct FontSpec {
    const char* family = "Sans";
    double pixelSize = 13.0;
    bool bold = false;
};

// Text is laid out at this density whatever the screen's own, so that a point
// is 96/72 pixels everywhere.
constexpr double kTextPixelsPerInch = 96.0;

// The pixel size of a font of `pointTenths` tenths of a point.
constexpr double PixelsFromPointTenths(int pointTenths)
{
    return pointTenths / 10.0 * kTextPixelsPerInch / 72.0;
}

// The height of one line of text in `font`, pixels, which text is centred in a
// row by.
constexpr int LineHeight(const FontSpec& font)
{
    return static_cast<int>(font.pixelSize * 1.25);
}

struct TextStyle {
    FontSpec font;
    std::uint32_t textColour = 0x000000;        // 0x00RRGGBB
    std::uint32_t backgroundColour = 0xFFFFFF;  // 0x00RRGGBB
    bool opaque = true;                         // fill the text's box with the background first
    bool centred = false;                       // x is the centre of the text, not its left edge
};

// Draws `utf8` (invalid sequences are shown as replacement characters) with its
// top at y, clipped to `clip` (surface pixels), and marks what it touched dirty.
// Returns the box the text occupies, unclipped.
RECT DrawText(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8, const TextStyle& style);

// The text a program draws most often, such as a coordinate readout at every
// move: short and opaque, of a few characters, in one font and one pair of
// colours. Texts of only those characters, drawn in exactly that style, take a
// fast path (text/GlyphCache) once a self-check has shown that its pixels equal
// the slow path's.
struct FrequentText {
    std::string alphabet;  // ASCII characters
    TextStyle style;       // opaque and not centred, or the fast path never serves it
};

// Names the program's frequent text, in place of any named before. Its fast path
// is built by PrepareText, or else at its first use.
void SetFrequentText(const FrequentText& text);
// The frequent text named last; its alphabet is empty while none is named.
const FrequentText& GetFrequentText();

// The smallest size, pixels, the program shrinks a text to so that it fits:
// 12 pixels, or 2.5 mm where the screen's density is known (`pixelsPerMm` > 0),
// whichever is larger. A text whose own size is smaller still is never shrunk.
constexpr double kLegiblePixels = 12.0;
constexpr double kLegibleMm = 2.5;
double LegibleMinimum(double pixelsPerMm = 0);

// How FitText laid a text out in its box.
struct FittedText {
    double pixelSize = 0;     // the font's size it was laid out at
    RECT box{};               // surface pixels: the lines' extent (right and bottom excluded)
    int lines = 0;            // lines shown
    bool ellipsized = false;  // a part did not fit and ends in an ellipsis
};

// Lays `utf8` out in `style.font` inside `box` (surface pixels): on one line,
// exactly as DrawText draws it, where it fits; else wrapped at word boundaries
// (between characters in a script without spaces); else the same at smaller
// sizes down to `minimumPx`; and what still does not fit ends in an ellipsis.
// The lines are centred in the box when `style.centred`, else start at its
// left edge (its right edge in a right-to-left script). The text's top is the
// box's top.
FittedText FitText(std::string_view utf8, const RECT& box, const TextStyle& style, double minimumPx);

// Draws `utf8` as FitText lays it out, clipped to `clip` and to `box`, and
// marks what it touched dirty.
FittedText DrawTextFitted(Surface& surface, const RECT& clip, const RECT& box, std::string_view utf8,
                          const TextStyle& style, double minimumPx);

// How many characters of `utf8` no installed font can show.
int UnknownGlyphs(std::string_view utf8, const FontSpec& font);

// The width in pixels `utf8` takes in `font`.
int MeasureText(std::string_view utf8, const FontSpec& font);

// The font a window's drawing context starts with: a bold sans face of 10 points.
FontSpec WindowFont();

// Finding and loading fonts takes milliseconds: this starts it on a thread of
// its own, beside the window system's start, and every text call below waits
// for it to finish first. The thread ends once the fonts are loaded.
void StartLoadingFonts();
void FinishLoadingFonts();

// Loads the fonts, draws a sample text once, unseen, and builds the frequent
// text's fast path, so that the first text drawn in answer to the user does not
// pay for them.
void PrepareText();

}  // namespace platform
