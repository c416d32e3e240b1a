// The glyph cache against Pango itself: the same pixels for the texts it takes,
// and nothing done for the texts it does not.
#include "platform/text/GlyphCache.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "platform/MemorySurface.h"

using platform::MemorySurface;

namespace {

platform::TextStyle Readout()
{
    platform::TextStyle style;
    style.font = platform::WindowFont();
    style.textColour = 0xFFFFFF;
    style.backgroundColour = 0x005700;
    return style;
}

}  // namespace

TEST(GlyphCache, SamePixelsAsPangoForReadoutTexts)
{
    const platform::TextStyle style = Readout();
    ASSERT_TRUE(platform::text::CacheUsable(style)) << "the self-check failed for the readout's font";
    std::mt19937 random(99);
    std::uniform_int_distribution<int> value(INT_MIN, INT_MAX);
    for (int i = 0; i < 300; ++i) {
        // The first hundred values climb from -1000 to 2663 in steps of 37, so sign and length
        // change among short numbers; the rest are drawn from the whole int range.
        const int v = i < 100 ? i * 37 - 1000 : value(random);
        std::string text = (i % 2 ? "X = " : "Y = ") + std::to_string(v);
        // Trailing spaces are part of what is compared. The longest text, "X = -2147483648", has
        // 15 characters, so this pads and never cuts.
        text.resize(30, ' ');
        SCOPED_TRACE(text);
        // Drawn at an offset and under a clip that cuts the text, over a busy background.
        MemorySurface cached(400, 40, 0x123456), pango(400, 40, 0x123456);
        const platform::TextBox clip{5, 3, 160 + i % 100, 40};
        const auto box = platform::text::DrawCached(cached, clip, 7 + i % 5, 2 + i % 3, text, style);
        ASSERT_TRUE(box.has_value());
        const platform::TextBox expected =
            platform::text::DrawWithPango(pango, clip, 7 + i % 5, 2 + i % 3, text, style);
        EXPECT_EQ(box->right, expected.right);
        EXPECT_EQ(box->bottom, expected.bottom);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 400; ++x) {
                // The mask leaves the top byte out, so the comparison is of colour alone.
                ASSERT_EQ(cached.At(x, y) & 0xFFFFFF, pango.At(x, y) & 0xFFFFFF) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(GlyphCache, TextsOutsideItsAlphabetGoToPango)
{
    MemorySurface s(100, 30, 0x123456);
    // The second text starts like a readout and ends in a two-byte UTF-8 letter: one character
    // outside the alphabet is enough to refuse the text as a whole.
    for (const char* text : {"Quit", "X = 1\xC3\xA9", ""}) {
        EXPECT_FALSE(platform::text::DrawCached(s, platform::TextBox{0, 0, 100, 30}, 0, 0, text, Readout()).has_value())
            << text;
    }
    platform::TextStyle centred = Readout();
    centred.centred = true;
    EXPECT_FALSE(platform::text::DrawCached(s, platform::TextBox{0, 0, 100, 30}, 50, 0, "X = 1", centred).has_value());
    // A refusal must come before any drawing. Had the leading "X = 1" been drawn first, the
    // surface would no longer hold its background and Pango would draw over the remains.
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(s.At(x, y), 0x123456u);
        }
    }
}
