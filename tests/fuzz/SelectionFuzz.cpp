// Fuzzes the command line's screen selection: four bytes of screen count, then
// the arguments. A number after a dash must name one of the screens, or be
// unusable and give the first.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/ScreenSelection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    std::int32_t screens;
    std::memcpy(&screens, data, 4);
    const std::string_view arguments(reinterpret_cast<const char*>(data + 4), size - 4);
    const app::ScreenChoice choice = app::SelectScreen(arguments, screens);
    const bool dash = arguments.find('-') != std::string_view::npos;
    // No dash: the first screen, whatever the count. A dash: a screen that is there, or unusable and the first.
    if (!dash && (!choice.usable || choice.index != 0)) {
        std::abort();
    }
    if (dash && choice.usable && (choice.index < 0 || choice.index >= screens)) {
        std::abort();
    }
    if (!choice.usable && choice.index != 0) {
        std::abort();
    }
    return 0;
}
