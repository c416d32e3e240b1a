// Text on Windows (platform/Text.h), laid out and drawn by GDI in the Windows
// half. A text is fitted into a box as on the other systems: on one line
// where it fits, else wrapped, else smaller, and at last cut with an ellipsis.
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/win32/Bridge.h"

namespace platform {

namespace {

// A null family becomes an empty string, so the Windows half does not receive a null pointer.
win32::TextFont Font(const FontSpec& font)
{
    return win32::TextFont{font.family ? font.family : "", font.pixelSize, font.bold};
}

// Allocated and deliberately not freed, so it can still be used while other static objects are
// destroyed at exit.
FrequentText& Frequent()
{
    static auto& text = *new FrequentText;
    return text;
}

// Draws into the part of `surface` inside `clip` and `area` (surface pixels),
// the text's top left at (x, y).
void Paint(Surface& surface, const RECT& clip, const RECT& area, long long x, long long y, std::string_view utf8,
           const TextStyle& style, const win32::TextPaint& paint)
{
    // The part drawn is the overlap of area, clip and surface; when it is empty, or the surface
    // has no pixels, nothing is painted or marked dirty.
    const int x0 = std::max({area.left, clip.left, 0});
    const int y0 = std::max({area.top, clip.top, 0});
    const int x1 = std::min({area.right, clip.right, surface.Width()});
    const int y1 = std::min({area.bottom, clip.bottom, surface.Height()});
    if (x0 >= x1 || y0 >= y1 || !surface.Pixels()) {
        return;
    }
    // The text's origin is given relative to the first pixel drawn, so a text cut at the left
    // starts at a negative offset: x = -5 with x0 = 0 gives -5, and the glyphs keep their places.
    win32::PaintText(surface.Row(y0) + x0, surface.Pitch(), x1 - x0, y1 - y0, static_cast<int>(x - x0),
                     static_cast<int>(y - y0), utf8, Font(style.font), paint);
    surface.MarkDirty(x0, y0, x1, y1);
}

// Sets the colours only; LayWrapped adds the wrap width, centring and ellipsis, and DrawText
// centres by shifting the origin instead.
win32::TextPaint PaintOf(const TextStyle& style)
{
    win32::TextPaint paint;
    paint.textColour = style.textColour;
    paint.backgroundColour = style.backgroundColour;
    paint.opaque = style.opaque;
    return paint;
}

FontSpec AtSize(FontSpec font, double pixelSize)
{
    font.pixelSize = pixelSize;
    return font;
}

bool WrappedFits(std::string_view utf8, const FontSpec& font, int width, int height)
{
    // The width is tested too, since a layout that comes out wider than the box does not fit,
    // however low it is.
    const win32::Box box = win32::MeasureWrapped(utf8, Font(font), width, nullptr);
    return box.bottom <= height && box.right <= width;
}

// The size and the kind of layout the text fits in: one line (nothing), or
// wrapped at a size, ellipsized when even the smallest does not fit.
struct Decision {
    double pixelSize;
    bool wrapped;
    bool ellipsized;
};

// Tries the cheapest change first: one line at full size, wrapped at full size, then the largest
// smaller whole pixel size that fits wrapped, and last the ellipsis at the floor.
Decision Choose(std::string_view utf8, const FontSpec& font, int width, int height, double minimumPx)
{
    if (MeasureText(utf8, font) <= width && LineHeight(font) <= height) {
        return {font.pixelSize, false, false};
    }
    if (WrappedFits(utf8, font, width, height)) {
        return {font.pixelSize, true, false};
    }
    // The minimum does not enlarge a smaller font: at size 10 with a minimum of 12 the floor is
    // 10, low is 10 and high is 9, so the text is ellipsized at 10.
    const double floorPx = std::min(font.pixelSize, minimumPx);
    int low = static_cast<int>(std::ceil(floorPx));
    int high = static_cast<int>(std::ceil(font.pixelSize)) - 1;
    if (low > high || !WrappedFits(utf8, AtSize(font, low), width, height)) {
        return {floorPx, true, true};
    }
    // Here low is known to fit and the answer lies from low to high, provided that a smaller size
    // fits wherever a larger one does. With size 20 and minimum 11.5 the range is 12 to 19; if 15
    // is the largest that fits, the search tries 16, 14 and 15.
    while (low < high) {
        // Rounded up so that the range shrinks: with low 14 and high 15, rounding down would try
        // 14 again without end.
        const int middle = (low + high + 1) / 2;
        if (WrappedFits(utf8, AtSize(font, middle), width, height)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return {static_cast<double>(low), true, false};
}

// Wrapped at the box's width in `at`'s size, with an ellipsis past its bottom when `ellipsized`.
FittedText LayWrapped(Surface* surface, const RECT& clip, const RECT& box, std::string_view utf8, const TextStyle& at,
                      bool ellipsized)
{
    const int width = std::max(box.right - box.left, 0);
    const int height = std::max(box.bottom - box.top, 0);
    int lines = 1;
    const win32::Box laid = win32::MeasureWrapped(utf8, Font(at.font), width, &lines);
    // Without a surface the text is only measured, and the result is the same.
    if (surface) {
        win32::TextPaint paint = PaintOf(at);
        paint.wrapWidth = width;
        paint.centred = at.centred;
        paint.ellipsis = ellipsized;
        // The origin is the box's left even for centred text, since the paint centres within the
        // wrap width. The box is also the area, which cuts off what goes below it.
        Paint(*surface, clip, box, box.left, box.top, utf8, at, paint);
    }
    const int shownHeight = std::min(laid.bottom, height);
    const int left = at.centred ? (width - laid.right) / 2 : 0;
    // For an ellipsized text the lines are counted from the height shown, at least one: 50 pixels
    // at a line height of 16 make 3. The inner maximum prevents a division by zero.
    return FittedText{at.font.pixelSize,
                      RECT{box.left + left, box.top, box.left + left + laid.right, box.top + shownHeight},
                      ellipsized ? std::max(1, shownHeight / std::max(LineHeight(at.font), 1)) : lines, ellipsized};
}

FittedText Lay(Surface* surface, const RECT& clip, const RECT& box, std::string_view utf8, const TextStyle& style,
               double minimumPx)
{
    const int width = std::max(box.right - box.left, 0);
    const int height = std::max(box.bottom - box.top, 0);
    const Decision d = Choose(utf8, style.font, width, height, minimumPx);
    TextStyle at = style;
    at.font.pixelSize = d.pixelSize;
    if (!d.wrapped) {
        const int textWidth = MeasureText(utf8, at.font);
        // Each half is rounded separately, as in DrawText, so the reported rectangle matches the
        // drawn text: width 100 and text 41 give 50 - 20 = 30, where (100 - 41) / 2 would give 29.
        const int left = style.centred ? width / 2 - textWidth / 2 : 0;
        if (surface) {
            DrawText(*surface, clip, style.centred ? box.left + width / 2 : box.left, box.top, utf8, at);
        }
        return FittedText{d.pixelSize, RECT{box.left + left, box.top, box.left + left + textWidth,
                                            box.top + LineHeight(at.font)},
                          1, false};
    }
    return LayWrapped(surface, clip, box, utf8, at, d.ellipsized);
}

}  // namespace

// For centred text x is the middle, otherwise the left edge; y is the top. The returned rectangle
// is the text's full extent, even where the clip or the surface cut it.
RECT DrawText(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8, const TextStyle& style)
{
    const win32::Box size = win32::MeasureLine(utf8, Font(style.font));
    // Computed in 64 bits, since x plus a long text's width could overflow an int; only the
    // rectangle is clamped, while Paint receives the exact origin.
    const long long left = style.centred ? static_cast<long long>(x) - size.right / 2 : x;
    auto clamped = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    const RECT box{clamped(left), y, clamped(left + size.right), clamped(static_cast<long long>(y) + size.bottom)};
    Paint(surface, clip, box, left, y, utf8, style, PaintOf(style));
    return box;
}

int MeasureText(std::string_view utf8, const FontSpec& font)
{
    return win32::MeasureLine(utf8, Font(font)).right;
}

int UnknownGlyphs(std::string_view utf8, const FontSpec& font)
{
    return win32::MissingGlyphs(utf8, Font(font));
}

FontSpec WindowFont()
{
    // 100 tenths of a point, so 10 points, in bold.
    return FontSpec{"Sans", PixelsFromPointTenths(100), true};
}

// Both are empty because GDI draws with the fonts Windows has installed.
void StartLoadingFonts() {}
void FinishLoadingFonts() {}

void PrepareText()
{
    // The first text drawn in answer to the user finds the fonts made.
    for (bool bold : {true, false}) {
        FontSpec font = WindowFont();
        font.bold = bold;
        // Measured for its side effect alone, in both weights but only at the window font's size.
        // The frequent text has to be set before this for its alphabet to be the one measured.
        MeasureText(Frequent().alphabet, font);
    }
}

void SetFrequentText(const FrequentText& text)
{
    Frequent() = text;
}

// The reference is to the shared object, so a later SetFrequentText changes what its holder sees.
const FrequentText& GetFrequentText()
{
    return Frequent();
}

double LegibleMinimum(double pixelsPerMm)
{
    // A density of zero or less counts as unknown and leaves the pixel minimum alone.
    return std::max(kLegiblePixels, pixelsPerMm > 0 ? kLegibleMm * pixelsPerMm : 0.0);
}

// Goes through the same layout as DrawTextFitted, so equal arguments give the size and rectangle
// that drawing would. The box stands in for the clip, which is not used without a surface.
FittedText FitText(std::string_view utf8, const RECT& box, const TextStyle& style, double minimumPx)
{
    return Lay(nullptr, box, box, utf8, style, minimumPx);
}

FittedText DrawTextFitted(Surface& surface, const RECT& clip, const RECT& box, std::string_view utf8,
                          const TextStyle& style, double minimumPx)
{
    return Lay(&surface, clip, box, utf8, style, minimumPx);
}

}  // namespace platform
