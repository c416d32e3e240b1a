#include "platform/Profile.h"

#include <vector>

#include "platform/Files.h"
#include "platform/ProfileFormat.h"

namespace {

// The sections of the file at `path`, from its first kProfileReadLimit bytes.
// One byte more is read to learn whether the file goes on past the limit; if
// it does, the line the limit falls in is left out, so that no value is read
// cut short or with half a character.
std::vector<platform::profile::Section> ReadProfile(const char* path)
{
    std::optional<std::string> bytes = platform::ReadRegularFile(path, kProfileReadLimit + 1);
    if (!bytes) {
        return {};
    }
    const bool cut = bytes->size() > kProfileReadLimit;
    if (cut) {
        bytes->resize(kProfileReadLimit);
    }
    return platform::profile::Parse(*bytes, cut);
}

}  // namespace

std::size_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                                     std::size_t size, const char* path)
{
    namespace profile = platform::profile;
    const std::vector<profile::Section> sections = path ? ReadProfile(path) : std::vector<profile::Section>{};
    if (!key) {
        return profile::CopyKeyList(section ? profile::FindSection(sections, section) : nullptr, buffer, size);
    }
    if (section) {
        if (const std::optional<std::string> value = profile::FindValue(sections, section, key)) {
            return profile::CopyValue(*value, buffer, size);
        }
    }
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') {
        fallback.remove_suffix(1);
    }
    return profile::CopyValue(fallback, buffer, size);
}
