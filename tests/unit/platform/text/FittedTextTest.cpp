// Text fitted into a box: wrapped at words or between characters, shrunk to
// the legible minimum, ellipsized past it, and never drawn outside the box.
#include <gtest/gtest.h>

#include <string>

#include "platform/MemorySurface.h"
#include "platform/Text.h"

using platform::FittedText;
using platform::MemorySurface;

namespace {

constexpr std::uint32_t kField = 0x202020;
constexpr double kPreferredPx = 22;
constexpr double kMinimumPx = 12;

platform::TextStyle Style(bool centred)
{
    platform::TextStyle style;
    style.font = platform::FontSpec{"Sans", kPreferredPx, true};
    style.textColour = 0xFFFFFF;
    style.opaque = false;
    style.centred = centred;
    return style;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The first pixel of ink outside `box`, as text, or empty when there is none.
std::string InkOutside(const MemorySurface& s, const RECT& box)
{
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            if (!in && s.At(x, y) != kField) {
                return "ink at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

int InkInside(const MemorySurface& s, const RECT& box)
{
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            ink += s.At(x, y) != kField;
        }
    }
    return ink;
}

}  // namespace

TEST(FittedText, WrapsShrinksAndEllipsizesInsideTheBox)
{
    struct Case {
        const char* name;
        const char* text;
        RECT box;
        bool centred;
        int minLines;        // lines shown at least
        double pixelSize;    // the size laid out at
        bool ellipsized;
    };
    const std::string german = "Die hervorgehobene Linie von Ende zu Ende nachziehen (Linie 3 von 10)";
    const std::string japanese = "強調表示された線を端から端までなぞってください（線 3/10）";
    const std::string arabic = "تتبّع الخط المميَّز من طرفه إلى طرفه (الخط 3 من 10)";
    std::string tooLong;
    for (int i = 0; i < 12; ++i) {
        tooLong += german + " ";
    }
    const Case cases[] = {
        {"German in a narrow box wraps at its spaces", german.c_str(), {20, 10, 320, 200}, true, 2, kPreferredPx, false},
        {"Japanese, without spaces, wraps between characters", japanese.c_str(), {20, 10, 260, 200}, true, 2,
         kPreferredPx, false},
        {"Arabic wraps right to left inside the box", arabic.c_str(), {40, 10, 240, 200}, false, 2, kPreferredPx,
         false},
        {"too long shrinks to the minimum, then ends in an ellipsis", tooLong.c_str(), {20, 10, 380, 130}, true, 2,
         kMinimumPx, true},
        {"a short word in a box one line high stays one line", "Weiter", {20, 10, 380, 38}, false, 1, kPreferredPx,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySurface surface(400, 240, kField);
        const RECT all{0, 0, surface.Width(), surface.Height()};
        const FittedText fitted = platform::DrawTextFitted(surface, all, c.box, c.text, Style(c.centred), kMinimumPx);
        EXPECT_GE(fitted.lines, c.minLines);
        EXPECT_EQ(fitted.pixelSize, c.pixelSize);
        EXPECT_EQ(fitted.ellipsized, c.ellipsized);
        EXPECT_TRUE(Inside(fitted.box, c.box)) << fitted.box.left << "," << fitted.box.top << " - "
                                               << fitted.box.right << "," << fitted.box.bottom;
        EXPECT_EQ(InkOutside(surface, c.box), "");
        EXPECT_GT(InkInside(surface, fitted.box), 50) << "the text is drawn";
        // Laying out without drawing decides the same.
        const FittedText laid = platform::FitText(c.text, c.box, Style(c.centred), kMinimumPx);
        EXPECT_EQ(laid.lines, fitted.lines);
        EXPECT_EQ(laid.box.right, fitted.box.right);
        EXPECT_EQ(laid.box.bottom, fitted.box.bottom);
    }
}

// Shrinking only as far as needed: a text that fits on two lines at a smaller
// size is not taken down to the minimum.
TEST(FittedText, ShrinksNoFurtherThanItMust)
{
    const std::string text = "Rücktaste oder Tippen oben rechts: zurück. Zweimal Esc: abbrechen.";
    const int oneLine = platform::LineHeight(platform::FontSpec{"Sans", kPreferredPx, true});
    const RECT box{0, 0, 300, 2 * oneLine};
    const FittedText fitted = platform::FitText(text, box, Style(true), kMinimumPx);
    EXPECT_GT(fitted.pixelSize, kMinimumPx);
    EXPECT_LT(fitted.pixelSize, kPreferredPx);
    EXPECT_FALSE(fitted.ellipsized);
    EXPECT_TRUE(Inside(fitted.box, box));
    // One pixel larger would not have fitted.
    const FittedText larger = platform::FitText(text, box, [&] {
        platform::TextStyle style = Style(true);
        style.font.pixelSize = fitted.pixelSize + 1;
        return style;
    }(), fitted.pixelSize + 1);
    EXPECT_TRUE(larger.ellipsized);
}

// A text that fits on one line is drawn exactly as DrawText draws it, centred
// on the box's middle or from its left edge: wrapping changes only what would
// otherwise be cut.
TEST(FittedText, AFittingLineIsDrawnAsDrawTextDrawsIt)
{
    for (const bool centred : {false, true}) {
        SCOPED_TRACE(centred ? "centred" : "from the left");
        platform::TextStyle style = Style(centred);
        style.opaque = true;
        style.backgroundColour = 0x000000;
        MemorySurface fitted(400, 60, kField), drawn(400, 60, kField);
        const RECT all{0, 0, 400, 60};
        const RECT box{10, 5, 391, 55};
        platform::DrawTextFitted(fitted, all, box, "Trace the highlighted line", style, kMinimumPx);
        platform::DrawText(drawn, all, centred ? (box.left + box.right) / 2 : box.left, box.top,
                           "Trace the highlighted line", style);
        EXPECT_EQ(fitted.AllPixels(), drawn.AllPixels());
    }
}

TEST(FittedText, TheMinimumIsTwelvePixelsOrTwoAndAHalfMillimetres)
{
    struct Case {
        double pixelsPerMm;
        double minimum;
    };
    // Unknown, 96 per inch (12 px is 3.2 mm), and a dense panel where 2.5 mm is 20 px.
    for (const Case c : {Case{0, 12}, Case{96 / 25.4, 12}, Case{4.8, 12}, Case{8, 20}}) {
        SCOPED_TRACE(c.pixelsPerMm);
        EXPECT_DOUBLE_EQ(platform::LegibleMinimum(c.pixelsPerMm), c.minimum);
    }
}
