/*
 * Finds the language index, describes the result as a line of text, and matches a requested
 * language against the index's list. LocateLanguageIndex keeps the candidate paths beside the one
 * it found, so DescribeLanguageIndex can name the places tried when none was readable.
 * ChooseLanguage takes languages already read and gives back either a match or an error text.
 * Paths, names and the request go through EscapeForMessage before they enter a message.
 */
#include "app/LanguageOption.h"

#include "app/Messages.h"
#include "platform/Environment.h"
#include "platform/ExecutablePath.h"
#include "platform/Paths.h"

#ifndef TOUCHTEST_SYSCONF_DIR
#define TOUCHTEST_SYSCONF_DIR "/etc/touchtest"
#endif

namespace app {

namespace {

// An unset variable becomes an empty string, the same as one set to nothing; a std::string must
// not be built from null.
std::string Variable(const char* name)
{
    const char* value = platform::EnvironmentVariable(name);
    return value ? value : "";
}

// The index's path as a user can find it: the current directory's written out.
std::string Shown(const std::string& path)
{
    if (path == settings::kLanguageIndex) {
        // Without a current directory the relative path is shown as it stands.
        if (const std::optional<std::string> cwd = platform::CurrentDirectory()) {
            return EscapeForMessage(platform::JoinPath(*cwd, settings::kLanguageIndexName));
        }
    }
    return EscapeForMessage(path);
}

}  // namespace

LanguageIndexInUse LocateLanguageIndex()
{
    const settings::IndexPlaces places{Variable("XDG_CONFIG_HOME"), Variable("HOME"), TOUCHTEST_SYSCONF_DIR,
                                       settings::DirectoryOf(platform::ExecutablePath()),
                                       platform::UserConfigurationFolder()};
    LanguageIndexInUse index;
    index.candidates = settings::LanguageIndexCandidates(places);
    // An empty path stands for "none found"; DescribeLanguageIndex tests for it.
    index.path = settings::FindLanguageIndex(index.candidates, settings::IsReadableFile).value_or("");
    return index;
}

std::string DescribeLanguageIndex(const LanguageIndexInUse& index)
{
    if (!index.path.empty()) {
        return "Language index in use: " + Shown(index.path) + "\n";
    }
    std::string places;
    for (const std::string& candidate : index.candidates) {
        places += places.empty() ? "" : ", ";
        places += Shown(candidate);
    }
    return "Language index in use: none; looked for " + places + "\n";
}

LanguageChoice ChooseLanguage(const std::string& indexPath, const std::vector<settings::Language>& languages,
                              const std::string& request)
{
    if (const std::optional<CString> match = settings::MatchLanguage(languages, request)) {
        return {*match, {}};
    }
    std::string asked = "unknown language '";
    asked += EscapeForMessage(request) + "'";
    // Tested before the list, since the later messages name the index's path.
    if (indexPath.empty()) {
        return {{}, asked + ": no language index was found, so there are none"};
    }
    std::string names;
    for (const settings::Language& language : languages) {
        names += names.empty() ? "" : ", ";
        names += EscapeForMessage(language.name);
        // Locales "de" and "de_AT" under "German" give "German (de de_AT)"; without locales the
        // name stands alone, with no brackets.
        for (std::size_t i = 0; i < language.locales.size(); ++i) {
            names += i == 0 ? " (" : " ";
            names += EscapeForMessage(language.locales[i]);
            names += i + 1 == language.locales.size() ? ")" : "";
        }
    }
    if (names.empty()) {
        return {{}, asked + ": " + Shown(indexPath) + " lists no languages"};
    }
    return {{}, asked + "; the languages in " + Shown(indexPath) + " are " + names};
}

}  // namespace app
