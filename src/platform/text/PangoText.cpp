// Text through Pango on Cairo, drawn straight into the framebuffer. Fontconfig
// supplies the fonts and falls back per character, so any script shows.
#include "platform/text/PangoText.h"

#include "platform/MemorySurface.h"
#include "platform/Text.h"
#include "platform/text/GlyphCache.h"

#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <pango/pangocairo.h>

namespace platform {

namespace {

struct FontKey {
    std::string family;
    double pixelSize;
    bool bold;
    auto operator<=>(const FontKey&) const = default;
};

// One layout per font, kept for the life of the process: laying out a short
// text again in a kept layout costs microseconds, making one costs much more.
PangoLayout* MakeLayout(const FontSpec& font, bool wrapping = false)
{
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        pango_cairo_context_set_resolution(c, kTextPixelsPerInch);
        // Whole-pixel advances: crisp small text, and every character drawn the
        // same wherever it stands, which the glyph cache relies on.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(c, TRUE);
        return c;
    }();
    // Kept until the process ends and never destroyed: the font loader may
    // still be at work when a process exits without closing the window system.
    static auto& layouts = *new std::map<std::pair<FontKey, bool>, PangoLayout*>;
    const std::pair<FontKey, bool> key{FontKey{font.family, font.pixelSize, font.bold}, wrapping};
    auto it = layouts.find(key);
    if (it != layouts.end()) {
        return it->second;
    }
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(font.family);
    pango_font_description_set_absolute_size(description, font.pixelSize * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    layouts.emplace(key, layout);
    return layout;
}

std::thread* g_loader = nullptr;  // never destroyed, for the same reason

void SetText(PangoLayout* layout, std::string_view utf8)
{
    if (g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        return;
    }
    gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
}

void SourceRgb(cairo_t* cr, std::uint32_t rgb)
{
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// The caption's face and the window's bold one, with the characters of a caption.
void LoadFonts()
{
    for (bool bold : {false, true}) {
        FontSpec font = WindowFont();
        font.bold = bold;
        PangoLayout* layout = MakeLayout(font);
        SetText(layout, "Quit 0123456789");
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
    }
}

}  // namespace

// Every use of Pango comes through here, and waits for the font loader first.
PangoLayout* text::KeptLayout(const FontSpec& font, bool wrapping)
{
    FinishLoadingFonts();
    return MakeLayout(font, wrapping);
}

void text::SetLayoutText(PangoLayout* layout, std::string_view utf8)
{
    SetText(layout, utf8);
}

void StartLoadingFonts()
{
    if (!g_loader) {
        g_loader = new std::thread(LoadFonts);
    }
}

void FinishLoadingFonts()
{
    if (g_loader) {
        g_loader->join();
        delete g_loader;
        g_loader = nullptr;
    }
}

RECT DrawText(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8, const TextStyle& style)
{
    if (std::optional<RECT> box = text::DrawCached(surface, clip, x, y, utf8, style)) {
        return *box;
    }
    return text::DrawWithPango(surface, clip, x, y, utf8, style);
}

RECT text::DrawWithPango(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8,
                         const TextStyle& style)
{
    PangoLayout* layout = KeptLayout(style.font);
    SetText(layout, utf8);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    const long long left = style.centred ? static_cast<long long>(x) - logical.width / 2 : x;
    return ShowLayout(surface, clip, layout, left, y, style);
}

RECT text::ShowLayout(Surface& surface, const RECT& clip, PangoLayout* layout, long long left, int top,
                      const TextStyle& style)
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    auto clamped = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    const RECT box{clamped(left + logical.x), clamped(static_cast<long long>(top) + logical.y),
                   clamped(left + logical.x + logical.width),
                   clamped(static_cast<long long>(top) + logical.y + logical.height)};

    const int x0 = std::max({box.left, clip.left, 0});
    const int y0 = std::max({box.top, clip.top, 0});
    const int x1 = std::min({box.right, clip.right, surface.Width()});
    const int y1 = std::min({box.bottom, clip.bottom, surface.Height()});
    if (x0 >= x1 || y0 >= y1) {
        return box;
    }

    // A Cairo surface over just the rows and columns the text touches.
    auto* origin = reinterpret_cast<unsigned char*>(surface.Row(y0) + x0);
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(origin, CAIRO_FORMAT_RGB24, x1 - x0, y1 - y0, surface.Pitch());
    cairo_t* cr = cairo_create(target);
    if (style.opaque) {
        SourceRgb(cr, style.backgroundColour);
        cairo_paint(cr);
    }
    SourceRgb(cr, style.textColour);
    cairo_move_to(cr, static_cast<double>(left - x0), static_cast<double>(top - y0));
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    surface.MarkDirty(x0, y0, x1, y1);
    return box;
}

int UnknownGlyphs(std::string_view utf8, const FontSpec& font)
{
    PangoLayout* layout = text::KeptLayout(font);
    SetText(layout, utf8);
    return pango_layout_get_unknown_glyphs_count(layout);
}

int MeasureText(std::string_view utf8, const FontSpec& font)
{
    PangoLayout* layout = text::KeptLayout(font);
    SetText(layout, utf8);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical.width;
}

FontSpec WindowFont()
{
    return FontSpec{"Sans", PixelsFromPointTenths(100), true};
}

void PrepareText()
{
    // Fonts are found, loaded and their glyphs rasterised by drawing the
    // frequent text's characters once, unseen, in the window's font and the
    // plain face beside it.
    FinishLoadingFonts();
    static MemorySurface surface(512, 64);
    const std::string& sample = GetFrequentText().alphabet;
    for (bool bold : {true, false}) {
        TextStyle style;
        style.font = WindowFont();
        style.font.bold = bold;
        text::DrawWithPango(surface, RECT{0, 0, surface.Width(), surface.Height()}, 0, 0, sample, style);
    }
    text::PrepareCache();
}

}  // namespace platform
