/*
 * Finds the language index, matches a requested language against it, and resolves the file that
 * holds the selected language's texts. Candidate paths are built first and tested in order; the
 * chosen index then supplies the languages for matching and, read again, the selected position and
 * file name. Locale codes are compared in one normal form, while the results carry the names as
 * the index writes them, since those names are also its section names.
 */
#include "settings/LanguageSelection.h"

#include <algorithm>
#include <climits>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "settings/ProfileReader.h"

namespace settings {

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// A locale code as it is compared: without its ".codeset" and "@modifier",
// '-' as '_', in lower case ("de-AT.UTF-8" -> "de_at").
std::string NormalLocale(std::string_view code)
{
    // With neither mark present the search gives npos, and substr then keeps the whole code.
    code = code.substr(0, code.find_first_of(".@"));
    std::string normal;
    for (char c : code) {
        normal += c == '-' ? '_' : LowerAscii(c);
    }
    return normal;
}

std::string_view BareLanguage(std::string_view normalCode)
{
    return normalCode.substr(0, normalCode.find('_'));
}

std::vector<std::string> SplitLocales(std::string_view list)
{
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start < list.size()) {
        // In "de, fr" the comma at 2 ends "de", the blank at 3 gives an empty piece that is
        // dropped, and "fr" runs to the end, where npos is cut to the size.
        const std::size_t end = std::min(list.find_first_of(" \t,;", start), list.size());
        if (end > start) {
            codes.push_back(std::string(list.substr(start, end - start)));
        }
        start = end + 1;
    }
    return codes;
}

// The first language one of whose codes `accepts`.
std::optional<CString> FirstListing(const std::vector<Language>& languages,
                                    const std::function<bool(const std::string&)>& accepts)
{
    // Languages are the outer loop, so when two list an accepted code, the one earlier in the
    // index wins.
    for (const Language& language : languages) {
        for (const std::string& code : language.locales) {
            if (accepts(NormalLocale(code))) {
                return language.name;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> LanguageIndexCandidates(const IndexPlaces& places)
{
    std::vector<std::string> candidates{kLanguageIndex};
    // At most one of the three user places is added: with an absolute XDG_CONFIG_HOME, the file
    // under ~/.config is not tried even if the first one is missing.
    if (platform::IsAbsolutePath(places.appData)) {
        candidates.push_back(platform::JoinPath(platform::JoinPath(places.appData, "touchtest"), kLanguageIndexName));
    } else if (!places.xdgConfigHome.empty() && places.xdgConfigHome.front() == '/') {
        // A relative XDG_CONFIG_HOME is invalid and is ignored, as for every program that reads it.
        candidates.push_back(places.xdgConfigHome + "/touchtest/" + kLanguageIndexName);
    } else if (!places.home.empty()) {
        candidates.push_back(places.home + "/.config/touchtest/" + kLanguageIndexName);
    }
    if (!places.systemDirectory.empty()) {
        candidates.push_back(places.systemDirectory + "/" + kLanguageIndexName);
    }
    if (!places.programDirectory.empty()) {
        // No separator is added here because the directory already ends in one.
        candidates.push_back(places.programDirectory + kLanguageIndexName);
    }
    return candidates;
}

std::optional<std::string> FindLanguageIndex(const std::vector<std::string>& candidates,
                                             const std::function<bool(const std::string&)>& readable)
{
    for (const std::string& candidate : candidates) {
        if (readable(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool IsReadableFile(const std::string& path)
{
    return platform::ReadRegularFile(path.c_str(), 0).has_value();
}

std::vector<Language> ReadLanguages(const char* indexPath)
{
    CProfileReader index(indexPath);
    CStringArray names;
    index.ReadKeyNames("LANGUAGES", names);
    std::vector<Language> languages;
    for (const CString& name : names) {
        // A language without a LOCALE key gets no codes, but can still be asked for by name.
        languages.push_back({name, SplitLocales(index.ReadString(name, "LOCALE", ""))});
    }
    return languages;
}

std::optional<CString> MatchLanguage(const std::vector<Language>& languages, std::string_view request)
{
    for (const Language& language : languages) {
        // An empty name is passed over, or an empty request would match it.
        if (!language.name.empty() && EqualIgnoringAsciiCase(language.name, request)) {
            return language.name;
        }
    }
    const std::string code = NormalLocale(request);
    // A request such as ".UTF-8" has nothing left once normalized, and must not go on to match a
    // code that is just as empty.
    if (code.empty()) {
        return std::nullopt;
    }
    const std::string bare(BareLanguage(code));
    if (auto exact = FirstListing(languages, [&](const std::string& c) { return c == code; })) {
        return exact;
    }
    // Tried over all languages before the looser match below: for de_AT, a language listing de
    // beats an earlier one listing only de_DE.
    if (auto general = FirstListing(languages, [&](const std::string& c) { return c == bare; })) {
        return general;
    }
    return FirstListing(languages, [&](const std::string& c) { return BareLanguage(c) == bare; });
}

int ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Held at one past INT_MAX, so the multiplication cannot overflow however many digits
        // follow, and "-2147483648" still comes out exact; without a sign the clamp below brings
        // it down to INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string DirectoryOf(const std::string& executablePath)
{
    // Walks back to the last separator and keeps it: "/usr/bin/app" gives "/usr/bin/".
    for (std::size_t end = executablePath.size(); end > 0; --end) {
        if (platform::IsPathSeparator(executablePath[end - 1])) {
            return executablePath.substr(0, end);
        }
    }
    return std::string();
}

CString ResolveLanguageFile(const char* indexPath, const std::string& executableDirectory, const CString& language)
{
    CProfileReader index(indexPath);
    CStringArray names;
    index.ReadKeyNames("LANGUAGES", names);
    if (names.empty()) {
        return CString();  // no language: no file, no caption
    }
    // A missing or unreadable position parses as 0 and a negative one is raised to 0, so both
    // select the first language and the cast to an unsigned index below is sound.
    const int selected = std::max(0, ParseDecimal(index.ReadString("SELECTED LANGUAGE", "CURRENT LANGUAGE", "")));
    // With three names, position 3 or more falls back to the first, which exists because an empty
    // list has already returned.
    const CString& name = !language.empty() ? language
                          : static_cast<std::size_t>(selected) < names.size()
                              ? names[static_cast<std::size_t>(selected)]
                              : names[0];

    // Written with backslashes as separators, often as ".\file.ini".
    CString file = index.ReadString(name, "INIFILE", "");
    // Done before the test for an absolute path, so that a leading backslash is judged as '/'.
    std::replace(file.begin(), file.end(), '\\', '/');
    if (platform::IsAbsolutePath(file)) {
        return file;  // absolute: it names the file as it stands
    }
    if (!file.empty() && file.front() == '.') {
        file.erase(0, 2);
    }
    return executableDirectory + file;
}

CString ReadQuitCaption(const CString& languageFile)
{
    CProfileReader reader(languageFile);
    return reader.ReadString(kApplicationSection, "LINOGRID_QUIT", "");
}

}  // namespace settings
