// Text by GDI. DrawTextW shapes through the system's script processor, which
// links fonts and falls back per character, so CJK, Arabic and Devanagari
// show from a Latin face. Glyphs are smoothed in grey, never in ClearType's
// colours, which would tint the pattern's black and white.
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/win32/Bridge.h"
#include "platform/win32/Utf16.h"

namespace platform::win32 {

namespace {

constexpr UINT kLine = DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP;
constexpr UINT kWrapped = DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP;

// The program asks for a family by its generic name.
std::wstring FaceName(const std::string& family)
{
    if (family.empty() || family == "Sans" || family == "sans-serif") {
        return L"Segoe UI";
    }
    if (family == "Monospace" || family == "monospace") {
        return L"Consolas";
    }
    return Widen(family);
}

// One font per face, size and weight, kept for the life of the process.
HFONT Font(const TextFont& font)
{
    static auto& fonts = *new std::map<std::tuple<std::string, int, bool>, HFONT>;
    const int height = static_cast<int>(std::lround(font.pixelSize));
    const auto key = std::make_tuple(font.family, height, font.bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) {
        return it->second;
    }
    LOGFONTW lf{};
    lf.lfHeight = -height;  // the em's height, as the program sizes fonts
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring face = FaceName(font.family);
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT made = CreateFontIndirectW(&lf);
    fonts.emplace(key, made);
    return made;
}

// A memory DC with `font` selected, for measuring; one for the process.
HDC MeasuringDc(const TextFont& font)
{
    static HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, Font(font));
    return dc;
}

}  // namespace

Box MeasureLine(std::string_view utf8, const TextFont& font)
{
    const std::wstring wide = Widen(utf8);
    RECT r{0, 0, 0, 0};
    DrawTextW(MeasuringDc(font), wide.c_str(), static_cast<int>(wide.size()), &r, kLine | DT_CALCRECT);
    return Box{0, 0, r.right, r.bottom};
}

Box MeasureWrapped(std::string_view utf8, const TextFont& font, int width, int* lines)
{
    const std::wstring wide = Widen(utf8);
    HDC dc = MeasuringDc(font);
    RECT r{0, 0, std::max(width, 1), 0};
    const int height = DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, kWrapped | DT_CALCRECT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    if (lines) {
        *lines = metrics.tmHeight > 0 ? std::max(1, height / static_cast<int>(metrics.tmHeight)) : 1;
    }
    return Box{0, 0, r.right, height};
}

int MissingGlyphs(std::string_view utf8, const TextFont& font)
{
    const std::wstring wide = Widen(utf8);
    std::vector<WORD> glyphs(wide.size());
    GetGlyphIndicesW(MeasuringDc(font), wide.c_str(), static_cast<int>(wide.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    return static_cast<int>(std::count(glyphs.begin(), glyphs.end(), static_cast<WORD>(0xFFFF)));
}

namespace {

COLORREF Colour(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The rows of `pixels` (`pitch` bytes apart) into or out of the DIB's (`width` x 4 bytes).
void CopyRows(std::uint8_t* dib, std::uint32_t* pixels, int pitch, int width, int height, bool in)
{
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    auto* rows = reinterpret_cast<std::uint8_t*>(pixels);
    for (int row = 0; row < height; ++row) {
        auto* ours = reinterpret_cast<std::uint32_t*>(dib + row * rowBytes);
        auto* theirs = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(row) * pitch);
        for (int column = 0; column < width; ++column) {
            // GDI leaves the top byte as it likes; the surface's is always 0.
            (in ? ours : theirs)[column] = (in ? theirs : ours)[column] & 0x00FFFFFF;
        }
    }
}

void DrawInto(HDC dc, int width, int height, int x, int y, std::string_view utf8, const TextFont& font,
              const TextPaint& paint)
{
    HGDIOBJ oldFont = SelectObject(dc, Font(font));
    SetTextColor(dc, Colour(paint.textColour));
    SetBkColor(dc, Colour(paint.backgroundColour));
    SetBkMode(dc, paint.opaque ? OPAQUE : TRANSPARENT);
    if (paint.opaque) {
        HBRUSH brush = CreateSolidBrush(Colour(paint.backgroundColour));
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    const std::wstring wide = Widen(utf8);
    UINT format = kLine;
    RECT r{x, y, x, y};
    if (paint.wrapWidth > 0) {
        format = kWrapped | (paint.centred ? DT_CENTER : DT_LEFT);
        r = RECT{x, y, x + paint.wrapWidth, paint.ellipsis ? height : y + (1 << 20)};
        if (paint.ellipsis) {
            format = (format & ~DT_NOCLIP) | DT_END_ELLIPSIS;
        }
    }
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, format);
    GdiFlush();
    SelectObject(dc, oldFont);
}

}  // namespace

// Drawn into a DIB of the pixels' size that holds a copy of them, then copied back.
void PaintText(std::uint32_t* pixels, int pitch, int width, int height, int x, int y, std::string_view utf8,
               const TextFont& font, const TextPaint& paint)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    if (dib && dc) {
        CopyRows(static_cast<std::uint8_t*>(bits), pixels, pitch, width, height, true);
        HGDIOBJ oldBitmap = SelectObject(dc, dib);
        DrawInto(dc, width, height, x, y, utf8, font, paint);
        SelectObject(dc, oldBitmap);
        CopyRows(static_cast<std::uint8_t*>(bits), pixels, pitch, width, height, false);
    }
    if (dc) {
        DeleteDC(dc);
    }
    if (dib) {
        DeleteObject(dib);
    }
}

}  // namespace platform::win32
