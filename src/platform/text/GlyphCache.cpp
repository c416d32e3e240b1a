#include "platform/text/GlyphCache.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace platform::text {

namespace {

// A scratch surface in memory for rendering and checking.
class Scratch final : public Surface {
public:
    Scratch(int width, int height, std::uint32_t fill)
        : m_width(width),
          m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }
    std::uint32_t* Pixels() override { return m_pixels.data(); }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int Pitch() const override { return m_width * 4; }
    void MarkDirty(int, int, int, int) override {}
    std::uint32_t At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)] & 0xFFFFFF; }
    // Equal in colour; the unused top byte may differ.
    bool SameColours(const Scratch& other) const
    {
        return std::equal(m_pixels.begin(), m_pixels.end(), other.m_pixels.begin(), other.m_pixels.end(),
                          [](std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFF) == 0; });
    }

private:
    int m_width, m_height;
    std::vector<std::uint32_t> m_pixels;
};

struct Coverage {
    int dx, dy;         // from the character's pen position at the top of the line
    std::uint8_t mask;  // grey: the same for every channel
};

// How overlapping coverage of neighbouring characters combines: summed into
// one mask before blending, or blended character after character.
enum class Blend { kSummedMask, kEachInTurn };

struct Face {
    bool usable = false;
    Blend blend = Blend::kSummedMask;
    int height = 0;
    std::array<int, 128> advance{};
    std::array<std::vector<Coverage>, 128> coverage;
    std::array<int, 128> inkLeft{}, inkRight{};       // the ink's columns from the pen, right excluded
    std::array<std::array<int, 128>, 128> kerning{};  // pen adjustment between two neighbours
    std::array<std::uint32_t, 256> blended{};         // the text colour over the background, by coverage
};

using FontKey = std::tuple<std::string, double, bool>;
using Key = std::tuple<std::string, double, bool, std::uint32_t, std::uint32_t>;

constexpr int kMargin = 16;  // room for ink beyond a character's advance

bool InAlphabet(std::string_view text)
{
    static const std::array<bool, 256> known = [] {
        std::array<bool, 256> table{};
        for (char c : kCachedAlphabet) {
            table[static_cast<unsigned char>(c)] = true;
        }
        return table;
    }();
    return std::all_of(text.begin(), text.end(), [](char c) { return known[static_cast<unsigned char>(c)]; });
}

// a * b / 255, rounded as the compositor rounds it.
std::uint32_t Mul(std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

std::uint32_t Over(std::uint32_t fg, std::uint32_t dest, std::uint32_t mask)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t m = (mask >> shift) & 0xFF;
        out |= (Mul((fg >> shift) & 0xFF, m) + Mul((dest >> shift) & 0xFF, 255 - m)) << shift;
    }
    return out;
}

std::uint32_t Grey(std::uint32_t m)
{
    return m * 0x010101;
}

long long Width(const Face& face, std::string_view text)
{
    long long width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        width += face.advance[c] + (i > 0 ? face.kerning[static_cast<unsigned char>(text[i - 1])][c] : 0);
    }
    return width;
}

// Puts a text together: the opaque box, then the characters' coverage blended in.
TextBox Compose(const Face& face, Blend blend, Surface& surface, const TextBox& clip, int x, int y,
                std::string_view text, std::uint32_t fg, std::uint32_t bg)
{
    const long long width = Width(face, text);
    const TextBox box{x, y, static_cast<int>(std::min<long long>(x + width, INT32_MAX)),
                      static_cast<int>(std::min<long long>(static_cast<long long>(y) + face.height, INT32_MAX))};
    const int x0 = std::max({box.left, clip.left, 0}), y0 = std::max({box.top, clip.top, 0});
    const int x1 = std::min({box.right, clip.right, surface.Width()}),
              y1 = std::min({box.bottom, clip.bottom, surface.Height()});
    if (x0 >= x1 || y0 >= y1) {
        return box;
    }
    auto* base = reinterpret_cast<std::uint8_t*>(surface.Pixels());
    const int pitch = surface.Pitch();
    auto pixel = [&](long long px, long long py) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(py) * pitch)[px];
    };
    for (int py = y0; py < y1; ++py) {
        std::fill(&pixel(x0, py), &pixel(x0, py) + (x1 - x0), bg);
    }
    // Where no two characters' ink meets, which is the common case, each ink
    // pixel is the text colour blended over the background by its coverage.
    // Where ink meets, coverage is first combined as the compositor combines it.
    bool overlap = false;
    long long inkEnd = x, previousRight = LLONG_MIN;
    {
        long long pen = x;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (i > 0) {
                pen += face.kerning[static_cast<unsigned char>(text[i - 1])][c];
            }
            if (!face.coverage[c].empty()) {
                overlap = overlap || pen + face.inkLeft[c] < previousRight;
                previousRight = pen + face.inkRight[c];
                inkEnd = previousRight;
            }
            pen += face.advance[c];
        }
    }
    const bool summed = overlap && blend == Blend::kSummedMask;
    const int mx1 = static_cast<int>(std::min<long long>(inkEnd, x1));
    const int maskWidth = std::max(0, mx1 - x0);
    static std::vector<std::uint8_t> mask;
    if (summed) {
        mask.assign(static_cast<std::size_t>(maskWidth) * static_cast<std::size_t>(y1 - y0), 0);
    }
    long long pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (i > 0) {
            pen += face.kerning[static_cast<unsigned char>(text[i - 1])][c];
        }
        for (const Coverage& p : face.coverage[c]) {
            const long long px = pen + p.dx, py = static_cast<long long>(y) + p.dy;
            if (px < x0 || px >= mx1 || py < y0 || py >= y1) {
                continue;
            }
            if (summed) {
                std::uint8_t& m = mask[static_cast<std::size_t>((py - y0) * maskWidth + (px - x0))];
                m = static_cast<std::uint8_t>(std::min(255, m + p.mask));
            } else if (overlap) {
                pixel(px, py) = Over(fg, pixel(px, py), Grey(p.mask));
            } else {
                pixel(px, py) = face.blended[p.mask];
            }
        }
        pen += face.advance[c];
    }
    if (summed) {
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < mx1; ++px) {
                if (const std::uint8_t m = mask[static_cast<std::size_t>((py - y0) * maskWidth + (px - x0))]) {
                    pixel(px, py) = face.blended[m];
                }
            }
        }
    }
    surface.MarkDirty(x0, y0, x1, y1);
    return box;
}

// Every pair of the alphabet's characters as neighbours.
std::string CheckText()
{
    std::string text;
    for (char a : kCachedAlphabet) {
        for (char b : kCachedAlphabet) {
            text += a;
            text += b;
        }
    }
    return text;
}

// Coverage, advances and kerning of a font: white on black gives coverage itself.
Face Measure(const FontSpec& font)
{
    Face face;
    face.usable = true;  // until coloured antialiasing shows
    TextStyle plain;
    plain.font = font;
    plain.textColour = 0xFFFFFF;
    plain.backgroundColour = 0x000000;
    const int size = static_cast<int>(font.pixelSize * 3) + 2 * kMargin;
    auto widthOf = [&](const std::string& text) {
        Scratch s(1, 1, 0);
        const TextBox box = DrawWithPango(s, TextBox{0, 0, 0, 0}, 0, 0, text, plain);
        face.height = box.bottom - box.top;
        return box.right - box.left;
    };
    for (char c : kCachedAlphabet) {
        face.advance[static_cast<unsigned char>(c)] = widthOf(std::string(1, c));
    }
    for (char a : kCachedAlphabet) {
        for (char b : kCachedAlphabet) {
            face.kerning[static_cast<unsigned char>(a)][static_cast<unsigned char>(b)] =
                widthOf(std::string{a, b}) - face.advance[static_cast<unsigned char>(a)] -
                face.advance[static_cast<unsigned char>(b)];
        }
    }
    // Drawn alone, a character's ink beyond its own box would be cut off with
    // the box; between two spaces, which have none, all of it shows.
    const auto space = static_cast<unsigned char>(' ');
    for (char c : kCachedAlphabet) {
        const auto u = static_cast<unsigned char>(c);
        Scratch s(2 * size, size, 0);
        DrawWithPango(s, TextBox{0, 0, s.Width(), s.Height()}, kMargin, 0, std::string{' ', c, ' '}, plain);
        const int pen = kMargin + face.advance[space] + face.kerning[space][u];
        for (int py = 0; py < s.Height(); ++py) {
            for (int px = 0; px < s.Width(); ++px) {
                if (const std::uint32_t m = s.At(px, py)) {
                    if (m != Grey(m & 0xFF)) {
                        return face;  // coloured antialiasing: not for the cache
                    }
                    face.coverage[u].push_back(Coverage{px - pen, py, static_cast<std::uint8_t>(m & 0xFF)});
                }
            }
        }
        face.inkLeft[u] = INT_MAX;
        face.inkRight[u] = INT_MIN;
        for (const Coverage& p : face.coverage[u]) {
            face.inkLeft[u] = std::min(face.inkLeft[u], p.dx);
            face.inkRight[u] = std::max(face.inkRight[u], p.dx + 1);
        }
    }
    return face;
}

const Face& FontFace(const FontSpec& font)
{
    static std::map<FontKey, Face> faces;
    const FontKey key{font.family, font.pixelSize, font.bold};
    auto it = faces.find(key);
    if (it == faces.end()) {
        it = faces.emplace(key, Measure(font)).first;
    }
    return it->second;
}

// The self-check, for one pair of colours: Pango's own rendering of every pair
// of neighbours against each way of putting it together.
Face Check(const TextStyle& style)
{
    Face face = FontFace(style.font);
    if (!face.usable) {
        return face;
    }
    face.usable = false;
    for (std::uint32_t m = 0; m < 256; ++m) {
        face.blended[m] = Over(style.textColour, style.backgroundColour, m * 0x010101);
    }
    TextStyle plain = style;
    plain.opaque = true;
    plain.centred = false;
    const std::string text = CheckText();
    const int width = static_cast<int>(Width(face, text)) + 2 * kMargin;
    Scratch pango(width, face.height + kMargin, 0x123456);
    const TextBox expected =
        DrawWithPango(pango, TextBox{0, 0, pango.Width(), pango.Height()}, kMargin, 0, text, plain);
    for (Blend blend : {Blend::kSummedMask, Blend::kEachInTurn}) {
        Scratch composed(pango.Width(), pango.Height(), 0x123456);
        const TextBox got = Compose(face, blend, composed, TextBox{0, 0, composed.Width(), composed.Height()}, kMargin,
                                    0, text, style.textColour, style.backgroundColour);
        if (expected.right == got.right && expected.bottom == got.bottom && pango.SameColours(composed)) {
            face.usable = true;
            face.blend = blend;
            break;
        }
    }
    return face;
}

const Face& FaceFor(const TextStyle& style)
{
    // Texts come in runs of the same style: the last one is found without a look-up.
    static TextStyle lastStyle;
    static const Face* last = nullptr;
    if (last && style.font.family == lastStyle.font.family && style.font.pixelSize == lastStyle.font.pixelSize &&
        style.font.bold == lastStyle.font.bold && style.textColour == lastStyle.textColour &&
        style.backgroundColour == lastStyle.backgroundColour) {
        return *last;
    }
    static std::map<Key, Face> faces;
    const Key key{style.font.family, style.font.pixelSize, style.font.bold, style.textColour, style.backgroundColour};
    auto it = faces.find(key);
    if (it == faces.end()) {
        it = faces.emplace(key, Check(style)).first;
    }
    lastStyle = style;
    last = &it->second;
    return it->second;
}

}  // namespace

std::optional<TextBox> DrawCached(Surface& surface, const TextBox& clip, int x, int y, std::string_view utf8,
                                  const TextStyle& style)
{
    if (!style.opaque || style.centred || utf8.empty() || !InAlphabet(utf8)) {
        return std::nullopt;
    }
    const Face& face = FaceFor(style);
    if (!face.usable) {
        return std::nullopt;
    }
    return Compose(face, face.blend, surface, clip, x, y, utf8, style.textColour, style.backgroundColour);
}

void PrepareCache(const TextStyle& style)
{
    FaceFor(style);
}

bool CacheUsable(const TextStyle& style)
{
    return FaceFor(style).usable;
}

}  // namespace platform::text
