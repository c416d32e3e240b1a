// Fuzzes the command line: four bytes of screen count, then the arguments. A
// number after a dash must name one of the screens, or be unusable and give the
// first. The same bytes split at NULs are also a list of words for the option
// parser: what it leaves is never an option of ours.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScreenSelection.h"

namespace {

void CheckOptions(std::string_view bytes)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        words.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const app::ParsedCommandLine parsed = app::ParseCommandLine(words);
    if (!parsed.error.empty()) {
        return;
    }
    for (const std::string& word : parsed.rest) {
        const bool longOption = word.size() > 2 && word[0] == '-' && word[1] == '-' &&
                                ((word[2] >= 'a' && word[2] <= 'z') || (word[2] >= 'A' && word[2] <= 'Z'));
        if (longOption || word == "-h" || word == "-V") {
            std::abort();
        }
    }
}

}  // namespace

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
    CheckOptions(arguments);
    return 0;
}
