#include "app/ScreenSelection.h"

#include <climits>

namespace app {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

ScreenChoice SelectScreen(std::string_view arguments, int screenCount)
{
    // '-' never occurs inside a multibyte UTF-8 character, so a byte search steps over them.
    const std::size_t dash = arguments.find('-');
    if (dash == std::string_view::npos) {
        return {};
    }
    std::string_view rest = arguments.substr(dash + 1);
    ScreenChoice choice;
    const std::string_view asked = arguments.substr(dash);
    choice.asked = std::string(asked.substr(0, asked.find_first_of(" \t")));
    if (rest.empty() || rest[0] < '1' || rest[0] > '9') {
        choice.usable = false;
        return choice;
    }
    // The whole number counts; one too large for an int names no screen.
    long long number = 0;
    for (std::size_t i = 0; i < rest.size() && IsDigit(rest[i]); ++i) {
        number = number * 10 + (rest[i] - '0');
        if (number > INT_MAX) {
            choice.usable = false;
            return choice;
        }
    }
    if (number > screenCount) {
        choice.usable = false;
        return choice;
    }
    choice.index = static_cast<int>(number) - 1;
    return choice;
}

}  // namespace app
