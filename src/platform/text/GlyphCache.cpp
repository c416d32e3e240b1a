// The glyph cache, in four steps:
//   [Measuring]  each character's advance, kerning and coverage, through Pango
//   [Composing]  a text put together from them into a surface
//   [Checking]   the composed pixels against Pango's own, once per frequent text
//   [Serving]    the frequent text the program named, and the fast path's entry
#include "platform/text/GlyphCache.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/MemorySurface.h"
#include "platform/text/PangoText.h"

namespace platform::text {

namespace {

constexpr unsigned kCodes = 128;  // the fast path knows ASCII characters only
constexpr int kMargin = 16;       // pixels of room for ink beyond a character's advance

unsigned Code(char c)
{
    return static_cast<unsigned char>(c);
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

// [Measuring] ------------------------------------------------------------------

struct Coverage {
    int dx, dy;         // from the character's pen position at the top of the line
    std::uint8_t mask;  // grey: the same for every channel
};

// What the fast path knows of one font, by character code.
struct Glyphs {
    int height = 0;  // of a line, pixels
    std::array<int, kCodes> advance{};
    std::array<std::vector<Coverage>, kCodes> coverage;
    std::array<int, kCodes> inkLeft{}, inkRight{};          // the ink's columns from the pen, right excluded
    std::array<std::array<int, kCodes>, kCodes> kerning{};  // pen adjustment between two neighbours
};

// Calls visit(code, pen) for each character of `text` set from x, and returns
// where a next character would go. Pens are 64-bit: a text may run past the int range.
template <typename Visit>
long long WalkPens(const Glyphs& glyphs, std::string_view text, long long x, Visit&& visit)
{
    long long pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned c = Code(text[i]);
        if (i > 0) {
            pen += glyphs.kerning[Code(text[i - 1])][c];
        }
        visit(c, pen);
        pen += glyphs.advance[c];
    }
    return pen;
}

// White on black: what Pango draws is the coverage itself.
TextStyle CoverageStyle(const FontSpec& font)
{
    TextStyle style;
    style.font = font;
    style.textColour = 0xFFFFFF;
    style.backgroundColour = 0x000000;
    return style;
}

// The width of `text` as Pango sets it; `height` becomes the line's.
int PangoWidth(const std::string& text, const TextStyle& style, int& height)
{
    MemorySurface nowhere(0, 0);
    const RECT box = DrawWithPango(nowhere, RECT{}, 0, 0, text, style);
    height = box.bottom - box.top;
    return box.right - box.left;
}

void MeasureAdvances(Glyphs& glyphs, std::string_view alphabet, const TextStyle& style)
{
    for (char c : alphabet) {
        glyphs.advance[Code(c)] = PangoWidth(std::string(1, c), style, glyphs.height);
    }
    for (char a : alphabet) {
        for (char b : alphabet) {
            const int pair = PangoWidth(std::string{a, b}, style, glyphs.height);
            glyphs.kerning[Code(a)][Code(b)] = pair - glyphs.advance[Code(a)] - glyphs.advance[Code(b)];
        }
    }
}

void FindInkColumns(Glyphs& glyphs, unsigned c)
{
    glyphs.inkLeft[c] = INT_MAX;
    glyphs.inkRight[c] = INT_MIN;
    for (const Coverage& p : glyphs.coverage[c]) {
        glyphs.inkLeft[c] = std::min(glyphs.inkLeft[c], p.dx);
        glyphs.inkRight[c] = std::max(glyphs.inkRight[c], p.dx + 1);
    }
}

// One character's coverage, drawn between two spaces: drawn alone, its ink
// beyond its own box would be cut off with the box, and spaces have none. False
// where the antialiasing is coloured, which the cache cannot put together.
bool MeasureInk(Glyphs& glyphs, char c, const TextStyle& style)
{
    const unsigned u = Code(c), space = Code(' ');
    const int size = static_cast<int>(style.font.pixelSize * 3) + 2 * kMargin;
    MemorySurface s(2 * size, size);
    DrawWithPango(s, RECT{0, 0, s.Width(), s.Height()}, kMargin, 0, std::string{' ', c, ' '}, style);
    const int pen = kMargin + glyphs.advance[space] + glyphs.kerning[space][u];
    for (int py = 0; py < s.Height(); ++py) {
        for (int px = 0; px < s.Width(); ++px) {
            const std::uint32_t m = s.At(px, py) & 0xFFFFFF;
            if (m != Grey(m & 0xFF)) {
                return false;
            }
            if (m != 0) {
                glyphs.coverage[u].push_back(Coverage{px - pen, py, static_cast<std::uint8_t>(m & 0xFF)});
            }
        }
    }
    FindInkColumns(glyphs, u);
    return true;
}

// Coverage, advances and kerning of `font` for `alphabet`; false where its
// antialiasing is coloured. The space is measured too: inks are measured beside it.
bool Measure(const FontSpec& font, std::string_view alphabet, Glyphs& glyphs)
{
    const TextStyle style = CoverageStyle(font);
    std::string measured(alphabet);
    if (measured.find(' ') == std::string::npos) {
        measured += ' ';
    }
    MeasureAdvances(glyphs, measured, style);
    return std::all_of(measured.begin(), measured.end(), [&](char c) { return MeasureInk(glyphs, c, style); });
}

// [Composing] ------------------------------------------------------------------

// How overlapping coverage of neighbouring characters combines: summed into
// one mask before blending, or blended character after character.
enum class Blend { kSummedMask, kEachInTurn };

// The fast path for one style: its font's glyphs and its colours.
struct Face {
    bool usable = false;
    Blend blend = Blend::kSummedMask;
    Glyphs glyphs;
    std::uint32_t text = 0, background = 0;    // 0x00RRGGBB
    std::array<std::uint32_t, 256> blended{};  // the text colour over the background, by coverage
};

// The rows [top, bottom) of a surface, fetched once for all of a text's pixels.
class Rows {
public:
    Rows(Surface& surface, int top, int bottom) : m_top(top)
    {
        static std::vector<std::uint32_t*> kept;  // reused, so that a text allocates nothing
        kept.clear();
        for (int y = top; y < bottom; ++y) {
            kept.push_back(surface.Row(y));
        }
        m_rows = kept.data();
    }
    std::uint32_t& operator()(long long x, long long y) const { return m_rows[y - m_top][x]; }

private:
    int m_top;
    std::uint32_t* const* m_rows;
};

// A text's whole box, and the part of it drawn: inside the clip and the surface.
struct Placement {
    RECT box;
    RECT drawn;
};

Placement Place(const Glyphs& glyphs, std::string_view text, int x, int y, const RECT& clip, const Surface& surface)
{
    const long long right = WalkPens(glyphs, text, x, [](unsigned, long long) {});
    const RECT box{x, y, static_cast<int>(std::min<long long>(right, INT32_MAX)),
                   static_cast<int>(std::min<long long>(static_cast<long long>(y) + glyphs.height, INT32_MAX))};
    const RECT drawn{std::max({box.left, clip.left, 0}), std::max({box.top, clip.top, 0}),
                     std::min({box.right, clip.right, surface.Width()}),
                     std::min({box.bottom, clip.bottom, surface.Height()})};
    return Placement{box, drawn};
}

// Where the last character's ink ends, and whether any two characters' ink meets.
struct Ink {
    long long end;
    bool overlap;
};

Ink InkOf(const Glyphs& glyphs, std::string_view text, int x)
{
    Ink ink{x, false};
    long long previousRight = LLONG_MIN;
    WalkPens(glyphs, text, x, [&](unsigned c, long long pen) {
        if (!glyphs.coverage[c].empty()) {
            ink.overlap = ink.overlap || pen + glyphs.inkLeft[c] < previousRight;
            previousRight = pen + glyphs.inkRight[c];
            ink.end = previousRight;
        }
    });
    return ink;
}

// Calls plot(x, y, mask) for each pixel of coverage inside `inked`.
template <typename Plot>
void ForEachInk(const Glyphs& glyphs, std::string_view text, int x, int y, const RECT& inked, Plot&& plot)
{
    WalkPens(glyphs, text, x, [&](unsigned c, long long pen) {
        for (const Coverage& p : glyphs.coverage[c]) {
            const long long px = pen + p.dx, py = static_cast<long long>(y) + p.dy;
            if (px >= inked.left && px < inked.right && py >= inked.top && py < inked.bottom) {
                plot(px, py, p.mask);
            }
        }
    });
}

// Where ink meets, coverage is combined as the compositor combines it: summed
// into one mask, then blended once.
void DrawSummed(const Face& face, std::string_view text, int x, int y, const RECT& inked, const Rows& rows)
{
    static std::vector<std::uint8_t> mask;  // reused, so that a text allocates nothing
    const int width = inked.right - inked.left;
    auto at = [&](long long px, long long py) -> std::uint8_t& {
        return mask[static_cast<std::size_t>((py - inked.top) * width + (px - inked.left))];
    };
    mask.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(inked.bottom - inked.top), 0);
    ForEachInk(face.glyphs, text, x, y, inked, [&](long long px, long long py, std::uint8_t m) {
        at(px, py) = static_cast<std::uint8_t>(std::min(255, at(px, py) + m));
    });
    for (int py = inked.top; py < inked.bottom; ++py) {
        for (int px = inked.left; px < inked.right; ++px) {
            if (const std::uint8_t m = at(px, py)) {
                rows(px, py) = face.blended[m];
            }
        }
    }
}

// Puts a text together: the opaque box, then the characters' coverage blended in.
RECT Compose(const Face& face, Blend blend, Surface& surface, const RECT& clip, int x, int y, std::string_view text)
{
    const Placement at = Place(face.glyphs, text, x, y, clip, surface);
    const RECT& drawn = at.drawn;
    if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) {
        return at.box;
    }
    const Rows rows(surface, drawn.top, drawn.bottom);
    for (int py = drawn.top; py < drawn.bottom; ++py) {
        std::uint32_t* row = &rows(drawn.left, py);
        std::fill(row, row + (drawn.right - drawn.left), face.background);
    }
    const Ink ink = InkOf(face.glyphs, text, x);
    RECT inked = drawn;
    inked.right = static_cast<int>(std::clamp<long long>(ink.end, drawn.left, drawn.right));
    if (!ink.overlap) {
        // The common case: each ink pixel is the text colour blended over the
        // background by its coverage.
        ForEachInk(face.glyphs, text, x, y, inked,
                   [&](long long px, long long py, std::uint8_t m) { rows(px, py) = face.blended[m]; });
    } else if (blend == Blend::kSummedMask) {
        DrawSummed(face, text, x, y, inked, rows);
    } else {
        ForEachInk(face.glyphs, text, x, y, inked, [&](long long px, long long py, std::uint8_t m) {
            rows(px, py) = Over(face.text, rows(px, py), Grey(m));
        });
    }
    surface.MarkDirty(drawn.left, drawn.top, drawn.right, drawn.bottom);
    return at.box;
}

// [Checking] -------------------------------------------------------------------

constexpr std::uint32_t kCheckFill = 0x123456;  // what lies around the text, neither colour

constexpr std::size_t kPieceLength = 64;  // characters of the check text drawn at a time

// Every pair of the alphabet's characters as neighbours, in pieces of
// kPieceLength characters (longer than any text the cache serves), each
// beginning with the last character of the one before, so that every pair lies
// within a piece. Checked a piece at a time, the check's surfaces stay small: the
// whole text at once took two of 1.5 MB, and set the program's peak memory.
std::vector<std::string> CheckPieces(std::string_view alphabet)
{
    std::string text;
    for (char a : alphabet) {
        for (char b : alphabet) {
            text += a;
            text += b;
        }
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at + 1 < text.size(); at += kPieceLength - 1) {
        pieces.push_back(text.substr(at, kPieceLength));
    }
    return pieces;
}

// Equal in colour; the unused top byte may differ.
bool SameColours(const MemorySurface& a, const MemorySurface& b)
{
    return std::equal(a.AllPixels().begin(), a.AllPixels().end(), b.AllPixels().begin(), b.AllPixels().end(),
                      [](std::uint32_t p, std::uint32_t q) { return ((p ^ q) & 0xFFFFFF) == 0; });
}

bool ComposesAsPango(const Face& face, Blend blend, const std::string& text, const MemorySurface& pango,
                     const RECT& expected)
{
    MemorySurface composed(pango.Width(), pango.Height(), kCheckFill);
    const RECT got = Compose(face, blend, composed, RECT{0, 0, composed.Width(), composed.Height()}, kMargin, 0, text);
    return got.right == expected.right && got.bottom == expected.bottom && SameColours(pango, composed);
}

// Keeps of `blends` the ways of putting `piece` together that give Pango's own pixels.
void KeepComposingAsPango(const Face& face, const TextStyle& plain, const std::string& piece,
                          std::vector<Blend>& blends)
{
    const int width = static_cast<int>(WalkPens(face.glyphs, piece, 0, [](unsigned, long long) {})) + 2 * kMargin;
    MemorySurface pango(width, face.glyphs.height + kMargin, kCheckFill);
    const RECT expected = DrawWithPango(pango, RECT{0, 0, pango.Width(), pango.Height()}, kMargin, 0, piece, plain);
    std::erase_if(blends, [&](Blend blend) { return !ComposesAsPango(face, blend, piece, pango, expected); });
}

// Measures the frequent text's font and checks, for its colours, Pango's own
// rendering of every pair of neighbours against each way of putting it together.
void Check(const FrequentText& frequent, Face& face)
{
    if (!Measure(frequent.style.font, frequent.alphabet, face.glyphs)) {
        return;
    }
    face.text = frequent.style.textColour;
    face.background = frequent.style.backgroundColour;
    for (std::uint32_t m = 0; m < 256; ++m) {
        face.blended[m] = Over(face.text, face.background, Grey(m));
    }
    TextStyle plain = frequent.style;
    plain.opaque = true;
    plain.centred = false;
    std::vector<Blend> blends{Blend::kSummedMask, Blend::kEachInTurn};  // in the order preferred
    for (const std::string& piece : CheckPieces(frequent.alphabet)) {
        KeepComposingAsPango(face, plain, piece, blends);
        if (blends.empty()) {
            return;
        }
    }
    face.usable = true;
    face.blend = blends.front();
}

// [Serving] --------------------------------------------------------------------

struct Frequent {
    FrequentText text;                 // its alphabet ASCII only, each character once
    std::string family;                // the font's family, which text.style.font points at
    std::array<bool, kCodes> known{};  // by character code: in the alphabet
    std::unique_ptr<Face> face;        // built and checked at first use
};

Frequent& TheFrequent()
{
    static Frequent frequent;
    return frequent;
}

bool SameStyle(const TextStyle& a, const TextStyle& b)
{
    return a.font.pixelSize == b.font.pixelSize && a.font.bold == b.font.bold && a.textColour == b.textColour &&
           a.backgroundColour == b.backgroundColour && a.opaque == b.opaque && a.centred == b.centred &&
           std::strcmp(a.font.family ? a.font.family : "", b.font.family ? b.font.family : "") == 0;
}

bool InAlphabet(const Frequent& frequent, std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [&](char c) { return Code(c) < kCodes && frequent.known[Code(c)]; });
}

const Face& Built(Frequent& frequent)
{
    if (!frequent.face) {
        frequent.face = std::make_unique<Face>();
        Check(frequent.text, *frequent.face);
    }
    return *frequent.face;
}

}  // namespace

std::optional<RECT> DrawCached(Surface& surface, const RECT& clip, int x, int y, std::string_view utf8,
                               const TextStyle& style)
{
    Frequent& frequent = TheFrequent();
    if (!style.opaque || style.centred || utf8.empty() || !InAlphabet(frequent, utf8) ||
        !SameStyle(style, frequent.text.style)) {
        return std::nullopt;
    }
    const Face& face = Built(frequent);
    if (!face.usable) {
        return std::nullopt;
    }
    return Compose(face, face.blend, surface, clip, x, y, utf8);
}

void PrepareCache()
{
    if (!TheFrequent().text.alphabet.empty()) {
        Built(TheFrequent());
    }
}

bool CacheUsable()
{
    return !TheFrequent().text.alphabet.empty() && Built(TheFrequent()).usable;
}

}  // namespace platform::text

namespace platform {

void SetFrequentText(const FrequentText& text)
{
    text::Frequent& frequent = text::TheFrequent();
    std::string alphabet;
    for (char c : text.alphabet) {
        if (text::Code(c) < text::kCodes && alphabet.find(c) == std::string::npos) {
            alphabet += c;
        }
    }
    const char* family = text.style.font.family ? text.style.font.family : "";
    if (alphabet == frequent.text.alphabet && frequent.family == family &&
        text::SameStyle(text.style, frequent.text.style)) {
        return;  // the same text again: what was built for it still serves
    }
    frequent.family = family;
    frequent.text = FrequentText{alphabet, text.style};
    frequent.text.style.font.family = frequent.family.c_str();
    frequent.known = {};
    for (char c : alphabet) {
        frequent.known[text::Code(c)] = true;
    }
    frequent.face.reset();
}

const FrequentText& GetFrequentText()
{
    return text::TheFrequent().text;
}

}  // namespace platform
