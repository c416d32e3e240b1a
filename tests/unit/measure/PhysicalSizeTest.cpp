// The physical size: millimetres per pixel, unknown sizes, and `WIDTHxHEIGHT`.
#include <gtest/gtest.h>

#include "measure/PhysicalSize.h"

using measure::PhysicalSize;

// The pixels come out at about 0.2745 by 0.2741 mm, near enough to square for the size to be
// believed.
TEST(PhysicalSize, KnownSizeGivesMillimetresPerPixelOnEachAxis)
{
    const PhysicalSize size = PhysicalSize::FromMillimetres({527, 296}, 1920, 1080);
    ASSERT_TRUE(size.Known());
    EXPECT_DOUBLE_EQ(size.MmPerPixelX(), 527.0 / 1920);
    EXPECT_DOUBLE_EQ(size.MmPerPixelY(), 296.0 / 1080);
    EXPECT_EQ(size.Size()->width, 527);
}

// A size is believed only if both sides and both pixel counts are usable and the pixels are
// roughly square. 160 x 90 mm on 1920 x 1200 gives a ratio of 1.11 and passes; on 1024 x 768 it
// gives 1.33 and fails. The 1.24 and 1.26 rows close in on the bound from both sides, on either
// axis.
TEST(PhysicalSize, ZeroOrWildlyNonSquareIsUnknownAtNinetySixPixelsPerInch)
{
    struct Case {
        double w, h;
        int pw, ph;
        bool known;
    };
    const Case cases[] = {
        {0, 0, 1920, 1080, false},           {527, 0, 1920, 1080, false},          {-527, 296, 1920, 1080, false},
        {160, 90, 1920, 1080, true},         {160, 90, 1920, 1200, true},  // a picture aspect: square enough
        {160, 90, 1024, 768, false},                                       // 16:9 reported for a 4:3 mode
        {1600, 90, 1920, 1080, false},                                     // a width 10 times too great
        {527, 296, 0, 1080, false},          {1.0 / 0.0, 296, 1920, 1080, false},  {527 * 1.26, 296, 1920, 1080, false},
        {527 * 1.24, 296, 1920, 1080, true}, {527, 296 * 1.26, 1920, 1080, false}, {527, 296 * 1.24, 1920, 1080, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " mm on " << c.pw << " x " << c.ph);
        const PhysicalSize size = PhysicalSize::FromMillimetres({c.w, c.h}, c.pw, c.ph);
        EXPECT_EQ(size.Known(), c.known);
        EXPECT_EQ(size.Size().has_value(), c.known);
        if (!c.known) {
            // An unknown size still gives a usable scale, about 0.265 mm per pixel, so callers
            // never divide by or multiply with zero.
            EXPECT_DOUBLE_EQ(size.MmPerPixelX(), 25.4 / 96);
            EXPECT_DOUBLE_EQ(size.MmPerPixelY(), 25.4 / 96);
        }
    }
}

// The separator is a lower-case x with no spaces, and each side must be a plain number above 0 and
// at most 10000, without an exponent. The shape is not judged here, as no pixel counts are given:
// 10000x1 is accepted.
TEST(PhysicalSize, PanelSizeParsedOrRefused)
{
    struct Case {
        const char* text;
        bool ok;
        double w, h;
    };
    const Case cases[] = {
        {"344x194", true, 344, 194}, {"344.2x193.5", true, 344.2, 193.5},
        {"10000x1", true, 10000, 1}, {"0x0", false, 0, 0},
        {"0x194", false, 0, 0},      {"abcx9", false, 0, 0},
        {"-344x194", false, 0, 0},   {"344x-194", false, 0, 0},
        {"10001x194", false, 0, 0},  {"344", false, 0, 0},
        {"344x", false, 0, 0},       {"x194", false, 0, 0},
        {"344x194x2", false, 0, 0},  {"344 x 194", false, 0, 0},
        {"344X194", false, 0, 0},    {"1e3x194", false, 0, 0},
        {"infx194", false, 0, 0},    {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto size = measure::ParsePanelSize(c.text);
        ASSERT_EQ(size.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(size->width, c.w);
            EXPECT_EQ(size->height, c.h);
        }
    }
}
