// Fuzzes the profile format: the input is a section name, NUL, a key name, NUL,
// then the file's bytes. Both lookups must stay inside their buffers, end them
// with NUL and report a count that fits.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/ProfileFormat.h"

namespace profile = platform::profile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
    const std::string section(input.substr(0, first));
    const std::string key(first == std::string_view::npos ? std::string_view()
                                                          : input.substr(first + 1, second - first - 1));
    const std::string_view bytes = second == std::string_view::npos ? input : input.substr(second + 1);

    const auto sections = profile::Parse(bytes);
    for (std::size_t bufferSize : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{2048}}) {
        char* value = static_cast<char*>(std::malloc(bufferSize + 1));
        value[bufferSize] = '\x7F';  // a guard byte just past the buffer
        const auto found = profile::FindValue(sections, section, key);
        const std::size_t n = profile::CopyValue(found ? *found : std::string_view("default"), value, bufferSize);
        if (bufferSize > 0 && (n >= bufferSize || value[n] != '\0')) {
            std::abort();
        }
        if (value[bufferSize] != '\x7F') {
            std::abort();
        }
        std::free(value);

        char* list = static_cast<char*>(std::malloc(bufferSize + 1));
        list[bufferSize] = '\x7F';
        const std::size_t count = profile::CopyKeyList(profile::FindSection(sections, section), list, bufferSize);
        if (bufferSize > 0 && count >= bufferSize) {
            std::abort();
        }
        // The list ends in two NULs: the last name's and the list's own, or, cut, two after the cut.
        const bool twoNuls = list[count] == '\0' && (count == 0 || list[count - 1] == '\0' || list[count + 1] == '\0');
        if (bufferSize >= 2 && !twoNuls) {
            std::abort();
        }
        if (list[bufferSize] != '\x7F') {
            std::abort();
        }
        std::free(list);
    }
    return 0;
}
