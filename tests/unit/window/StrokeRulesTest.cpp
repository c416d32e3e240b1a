#include "window/StrokeRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace window;

TEST(StrokeRules, QuitBoxAndClearZoneExcludeTheirEdges)
{
    const int W = 1000, H = 800;
    struct Case {
        CPoint p;
        bool quit, clear;
    };
    const Case cases[] = {
        {{900, 700}, true, false},          {{866, 681}, true, false},  {{934, 719}, true, false},
        {{865, 700}, false, false},         {{935, 700}, false, false}, {{900, 680}, false, false},
        {{900, 720}, false, false},         {{900, 100}, false, true},  {{866, 81}, false, true},
        {{900, 80}, false, false},          {{900, 120}, false, false}, {{INT_MIN, INT_MIN}, false, false},
        {{INT_MAX, INT_MAX}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
        EXPECT_EQ(InQuitBox(c.p, W, H), c.quit);
        EXPECT_EQ(InClearZone(c.p, W, H), c.clear);
    }
}

TEST(StrokeRules, ReadoutTextsArePaddedWithSpaces)
{
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{45, "X = 45"}, {-7, "X = -7"}, {INT_MIN, "X = -2147483648"}, {INT_MAX, "X = 2147483647"}};
    for (const Case& c : cases) {
        const auto buffer = FormatReadout("X = ", c.value);
        const std::string drawn(buffer.data(), kReadoutLength);
        EXPECT_EQ(drawn, std::string(c.text) + std::string(kReadoutLength - std::string(c.text).size(), ' '));
        EXPECT_EQ(buffer[62], ' ');
        EXPECT_EQ(buffer[63], '\0');
    }
    EXPECT_EQ(ReadoutXPosition(1000, 800), CPoint(48, 39));
    EXPECT_EQ(ReadoutYPosition(1000, 800), CPoint(48, 62));
}
