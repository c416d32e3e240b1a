#include "app/Messages.h"

#include <gtest/gtest.h>

using app::EscapeForMessage;
using app::NoDisplayMessage;

TEST(Messages, ControlCharactersAreEscaped)
{
    struct Case {
        std::string_view text;
        const char* shown;
    };
    const Case cases[] = {
        {"-2", "-2"},
        {"a\nb\tc", "a\\nb\\tc"},
        {"\x1b[31mred", "\\x1B[31mred"},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"\x7f", "\\x7F"},
        {"\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},                            // C1 CSI in UTF-8
        {"\x9b", "\\x9B"},                           // a lone byte that is no UTF-8
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},  // été stays
        {"\xe7\xb9\x81\xe9\xab\x94", "\xe7\xb9\x81\xe9\xab\x94"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // four bytes
        {"\xc0\xaf", "\\xC0\\xAF"},                // overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a UTF-16 surrogate
        {"\xe7\xb9", "\\xE7\\xB9"},                // cut short
        {"\xc2\xa0", "\xc2\xa0"},                  // no-break space is no control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(EscapeForMessage(c.text), c.shown);
    }
}

TEST(Messages, WithoutADisplayOneLineNamesTheDisplayTriedAndWhatToDo)
{
    struct Case {
        app::DisplayEnvironment env;
        const char* names;  // what the line must say about the display
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr}, "no display is set"},
        {{"", "", nullptr}, "no display is set"},
        {{":7", nullptr, nullptr}, "cannot open the display ':7' (DISPLAY)"},
        {{nullptr, "wayland-1", nullptr}, "cannot open the display 'wayland-1' (WAYLAND_DISPLAY)"},
        {{":7", "wayland-1", nullptr}, "':7' (DISPLAY) nor 'wayland-1' (WAYLAND_DISPLAY)"},
        {{":7", nullptr, "bogus"}, "SDL_VIDEODRIVER=bogus"},
        {{":7\n\x1b", nullptr, nullptr}, "':7\\n\\x1B' (DISPLAY)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        for (bool listing : {false, true}) {
            const std::string line = NoDisplayMessage(c.env, listing);
            EXPECT_EQ(line.rfind(listing ? "touchtest: cannot list the screens: "
                                         : "touchtest: no display to show the test pattern on: ",
                                 0),
                      0u)
                << line;
            EXPECT_NE(line.find(c.names), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
            EXPECT_TRUE(line.find("set DISPLAY") != std::string::npos || line.find("unset") != std::string::npos ||
                        line.find("check that") != std::string::npos)
                << "says what to do: " << line;
        }
    }
}
