// The glyph cache against Pango itself: the same pixels for the texts it takes,
// whatever frequent text the program names, and nothing done for the texts it
// does not take.
#include "platform/text/GlyphCache.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "platform/MemorySurface.h"
#include "platform/text/PangoText.h"

using platform::MemorySurface;

namespace {

platform::TextStyle Style(std::uint32_t text, std::uint32_t background, bool bold = true, double pixelSize = 0)
{
    platform::TextStyle style;
    style.font = platform::WindowFont();
    style.font.bold = bold;
    if (pixelSize > 0) {
        style.font.pixelSize = pixelSize;
    }
    style.textColour = text;
    style.backgroundColour = background;
    return style;
}

// A coordinate readout: white on dark green.
const platform::FrequentText kReadout{"0123456789-= XY", Style(0xFFFFFF, 0x005700)};

// Each test names its own frequent text; the one named before comes back after it.
class GlyphCache : public ::testing::Test {
protected:
    GlyphCache() : m_before(platform::GetFrequentText()) {}
    ~GlyphCache() override { platform::SetFrequentText(m_before); }

private:
    platform::FrequentText m_before;
};

// Draws `text` both ways at (x, y) under `clip` over a busy background and
// compares every pixel and the boxes.
::testing::AssertionResult SameAsPango(const std::string& text, const platform::TextStyle& style, const RECT& clip,
                                       int x, int y)
{
    MemorySurface cached(400, 60, 0x123456), pango(400, 60, 0x123456);
    const auto box = platform::text::DrawCached(cached, clip, x, y, text, style);
    if (!box) {
        return ::testing::AssertionFailure() << "the fast path did not take it";
    }
    const RECT expected = platform::text::DrawWithPango(pango, clip, x, y, text, style);
    if (box->right != expected.right || box->bottom != expected.bottom) {
        return ::testing::AssertionFailure() << "box ends at (" << box->right << ", " << box->bottom
                                             << "), Pango's at (" << expected.right << ", " << expected.bottom << ")";
    }
    for (int py = 0; py < pango.Height(); ++py) {
        for (int px = 0; px < pango.Width(); ++px) {
            if ((cached.At(px, py) & 0xFFFFFF) != (pango.At(px, py) & 0xFFFFFF)) {
                return ::testing::AssertionFailure() << "at (" << px << ", " << py << ") " << std::hex
                                                     << cached.At(px, py) << " where Pango has " << pango.At(px, py);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(GlyphCache, SamePixelsAsPangoForReadoutTexts)
{
    platform::SetFrequentText(kReadout);
    ASSERT_TRUE(platform::text::CacheUsable()) << "the self-check failed for the readout's font";
    std::mt19937 random(99);
    std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
    for (int i = 0; i < 300; ++i) {
        const int v = i < 100 ? i * 37 - 1000 : value(random);
        std::string text = (i % 2 ? "X = " : "Y = ") + std::to_string(v);
        text.resize(30, ' ');
        SCOPED_TRACE(text);
        // Drawn at an offset and under a clip that cuts the text.
        EXPECT_TRUE(SameAsPango(text, kReadout.style, RECT{5, 3, 160 + i % 100, 40}, 7 + i % 5, 2 + i % 3));
    }
}

// Whatever the program names is served, in its own colours, font and alphabet:
// a readout whose colour changed is still drawn the fast way.
TEST_F(GlyphCache, ServesWhateverFrequentTextIsNamed)
{
    struct Case {
        const char* name;
        platform::FrequentText frequent;
        const char* text;
    };
    const Case cases[] = {
        {"the readout", kReadout, "X = -2147483648"},
        {"another background", {"0123456789-= XY", Style(0xFFFFFF, 0x202080)}, "Y = 1234"},
        {"another text colour", {"0123456789-= XY", Style(0xFFFF00, 0x005700)}, "X = -56"},
        {"the plain face, larger", {"0123456789-= XY", Style(0xFFFFFF, 0x005700, false, 24)}, "Y = 7890"},
        {"an alphabet without a space", {"0123456789:", Style(0x000000, 0xFFFFFF)}, "12:34:56"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFrequentText(c.frequent);
        ASSERT_TRUE(platform::text::CacheUsable());
        EXPECT_TRUE(SameAsPango(c.text, c.frequent.style, RECT{0, 0, 400, 60}, 3, 1));
    }
}

TEST_F(GlyphCache, OtherTextsAndStylesGoToPango)
{
    platform::SetFrequentText(kReadout);
    MemorySurface s(100, 30, 0x123456);
    const RECT all{0, 0, 100, 30};
    for (const char* text : {"Quit", "X = 1\xC3\xA9", ""}) {
        EXPECT_FALSE(platform::text::DrawCached(s, all, 0, 0, text, kReadout.style).has_value()) << text;
    }
    platform::TextStyle centred = kReadout.style;
    centred.centred = true;
    platform::TextStyle transparent = kReadout.style;
    transparent.opaque = false;
    for (const platform::TextStyle& style :
         {centred, transparent, Style(0xFFFFFF, 0x005701), Style(0xFFFFFF, 0x005700, false)}) {
        EXPECT_FALSE(platform::text::DrawCached(s, all, 50, 0, "X = 1", style).has_value());
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(s.At(x, y), 0x123456u);
        }
    }
}
