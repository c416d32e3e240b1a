/*
 * Checks how SelectScreen reads a screen number from an argument string: the digits after the
 * first dash count from 1, and the result is an index from 0. A number that fits no screen gives
 * index 0 with usable false, and the text that was asked for is kept for the message.
 */
#include "app/ScreenSelection.h"

#include <gtest/gtest.h>

using app::SelectScreen;

TEST(ScreenSelection, Table)
{
    struct Case {
        const char* arguments;
        int screens;
        int index;
        bool usable;
    };
    // No dash at all is a usable choice of the first screen, while a dash without a valid number
    // is not. The largest int still selects its screen, and one more must be refused rather than
    // wrap around.
    const Case cases[] = {
        {"", 1, 0, true},
        {"-2", 2, 1, true},
        {"-12", 12, 11, true},
        {"-2x", 2, 1, true},
        {"abc-3", 3, 2, true},
        {"x -1 -2", 2, 0, true},  // the first dash decides
        {"-257", 1, 0, false},    // the whole number counts, not its low 8 bits
        {"-256", 300, 255, true},
        {"-256", 1, 0, false},
        {"-0", 2, 0, false},
        {"--2", 2, 0, false},
        {"-x", 2, 0, false},
        {"-", 2, 0, false},
        {"-3", 2, 0, false},
        {"-1", 0, 0, false},
        {"-1", -4, 0, false},
        {"-2147483647", 2147483647, 2147483646, true},
        {"-2147483648", 2147483647, 0, false},
        {"-99999999999999999999999", 2, 0, false},
        {"\xE5\xB1\x8F -2", 2, 1, true},  // a multibyte character before the dash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.arguments << "\" with " << c.screens << " screens");
        const app::ScreenChoice choice = SelectScreen(c.arguments, c.screens);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.usable, c.usable);
    }
}

TEST(ScreenSelection, AnUnusableNumberNamesWhatWasAsked)
{
    EXPECT_EQ(SelectScreen("-x -2", 2).asked, "-x");
    EXPECT_EQ(SelectScreen("-257", 1).asked, "-257");
}
