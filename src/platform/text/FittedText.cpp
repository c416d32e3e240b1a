// Text fitted into a box (platform/Text.h): one line where it fits, drawn as
// DrawText draws it; else wrapped by Pango, shrunk, and at last ellipsized.
#include "platform/Text.h"
#include "platform/text/PangoText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <pango/pangocairo.h>

namespace platform {

namespace {

// What decides a fit, and the decision: a repaint lays the same texts out in
// the same boxes again, so the last few decisions are kept.
struct FitKey {
    std::string text;
    FontSpec font;
    int width, height;
    double minimumPx;
    bool centred;
    bool operator==(const FitKey& o) const
    {
        return text == o.text && std::string_view(font.family) == o.font.family &&
               font.pixelSize == o.font.pixelSize && font.bold == o.font.bold && width == o.width &&
               height == o.height && minimumPx == o.minimumPx && centred == o.centred;
    }
};

struct Decision {
    double pixelSize;
    bool wrapped;     // laid out in a wrapping layout, not as DrawText draws it
    bool ellipsized;  // the layout's height is the box's, and its last line ellipsized
    FittedText laid;  // its box relative to the box's top left corner
    // The wrapped text laid out, kept with the decision: drawing it again at a
    // repaint costs no layout. Null for a text on one line.
    PangoLayout* layout = nullptr;
};

constexpr std::size_t kKeptDecisions = 16;

FontSpec AtSize(FontSpec font, double pixelSize)
{
    font.pixelSize = pixelSize;
    return font;
}

// A wrapping layout of `utf8` at `pixelSize`, `width` wide; with an ellipsis
// past `height` pixels when `height` is positive.
PangoLayout* Wrapped(std::string_view utf8, const FontSpec& font, int width, int height, bool centred)
{
    PangoLayout* layout = text::KeptLayout(font, true);
    text::SetLayoutText(layout, utf8);
    pango_layout_set_width(layout, std::max(width, 1) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, centred ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    pango_layout_set_ellipsize(layout, height > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, height > 0 ? height * PANGO_SCALE : -1);
    return layout;
}

bool WrappedFits(std::string_view utf8, const FontSpec& font, int width, int height)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(Wrapped(utf8, font, width, 0, false), nullptr, &logical);
    return logical.height <= height && logical.width <= width;
}

// The largest whole size below the font's own and not below `minimumPx` at
// which the wrapped text fits, found by halving.
std::optional<double> LargestWrappedFit(std::string_view utf8, const FontSpec& font, int width, int height,
                                        double minimumPx)
{
    int low = static_cast<int>(std::ceil(minimumPx));
    int high = static_cast<int>(std::ceil(font.pixelSize)) - 1;
    if (low > high || !WrappedFits(utf8, AtSize(font, low), width, height)) {
        return std::nullopt;
    }
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (WrappedFits(utf8, AtSize(font, middle), width, height)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// The size and the kind of layout the text fits in.
Decision Choose(std::string_view utf8, const FontSpec& font, int width, int height, double minimumPx)
{
    if (MeasureText(utf8, font) <= width && LineHeight(font) <= height) {
        return {font.pixelSize, false, false, {}};
    }
    if (WrappedFits(utf8, font, width, height)) {
        return {font.pixelSize, true, false, {}};
    }
    // A text made smaller than the legible minimum by its own font keeps its size.
    const double floorPx = std::min(font.pixelSize, minimumPx);
    if (const std::optional<double> size = LargestWrappedFit(utf8, font, width, height, floorPx)) {
        return {*size, true, false, {}};
    }
    return {floorPx, true, true, {}};
}

// The choice, and where the text lies once laid out so.
Decision Decide(std::string_view utf8, const FontSpec& font, int width, int height, double minimumPx, bool centred)
{
    Decision d = Choose(utf8, font, width, height, minimumPx);
    const FontSpec at = AtSize(font, d.pixelSize);
    if (!d.wrapped) {
        const int textWidth = MeasureText(utf8, at);
        const int left = centred ? width / 2 - textWidth / 2 : 0;
        d.laid = {d.pixelSize, RECT{left, 0, left + textWidth, LineHeight(at)}, 1, false};
        return d;
    }
    d.layout = pango_layout_copy(Wrapped(utf8, at, width, d.ellipsized ? height : 0, centred));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(d.layout, nullptr, &logical);
    d.laid = {d.pixelSize, RECT{logical.x, logical.y, logical.x + logical.width, logical.y + logical.height},
              pango_layout_get_line_count(d.layout), pango_layout_is_ellipsized(d.layout) != 0};
    return d;
}

Decision Kept(std::string_view utf8, const FontSpec& font, int width, int height, double minimumPx, bool centred)
{
    static auto& kept = *new std::vector<std::pair<FitKey, Decision>>;
    FitKey key{std::string(utf8), font, width, height, minimumPx, centred};
    auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != kept.end()) {
        return it->second;
    }
    const Decision decision = Decide(utf8, font, width, height, minimumPx, centred);
    if (kept.size() == kKeptDecisions) {
        if (kept.front().second.layout) {
            g_object_unref(kept.front().second.layout);
        }
        kept.erase(kept.begin());
    }
    kept.emplace_back(std::move(key), decision);
    return decision;
}

// Lays the text out as decided and draws it when `surface` is given.
FittedText Lay(Surface* surface, const RECT& clip, const RECT& box, std::string_view utf8, const TextStyle& style,
               double minimumPx)
{
    const int width = std::max(box.right - box.left, 0);
    const int height = std::max(box.bottom - box.top, 0);
    const Decision d = Kept(utf8, style.font, width, height, minimumPx, style.centred);
    if (surface) {
        TextStyle at = style;
        at.font.pixelSize = d.pixelSize;
        if (!d.wrapped) {
            DrawText(*surface, clip, style.centred ? box.left + width / 2 : box.left, box.top, utf8, at);
        } else {
            const RECT inside{std::max(clip.left, box.left), std::max(clip.top, box.top),
                              std::min(clip.right, box.right), std::min(clip.bottom, box.bottom)};
            text::ShowLayout(*surface, inside, d.layout, box.left, box.top, at);
        }
    }
    FittedText fitted = d.laid;
    fitted.box = RECT{box.left + fitted.box.left, box.top + fitted.box.top, box.left + fitted.box.right,
                      box.top + fitted.box.bottom};
    return fitted;
}

}  // namespace

double LegibleMinimum(double pixelsPerMm)
{
    return std::max(kLegiblePixels, pixelsPerMm > 0 ? kLegibleMm * pixelsPerMm : 0.0);
}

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
