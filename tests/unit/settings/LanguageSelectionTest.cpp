/*
 * Tests the way from an INI index of languages to the caption in one language's file.
 * LanguageIndexCandidates lists the places for the index and FindLanguageIndex takes the first
 * that a predicate accepts. ReadLanguages and MatchLanguage turn a requested name or locale code
 * into a language name, which ResolveLanguageFile uses in place of the stored position to build a
 * path, and ReadQuitCaption reads the file at that path. Finding nothing shows as an empty string,
 * list or optional. The last test runs listing, matching, resolving and reading over the shipped
 * resources.
 */
#include "settings/LanguageSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/support/TempDir.h"

using namespace settings;
using testing_support::TempDir;

TEST(LanguageSelection, ThePositionAndTheFilePath)
{
    struct Case {
        const char* name;
        const char* selected;   // the CURRENT LANGUAGE line, or null for none
        const char* thirdFile;  // INIFILE of the third language
        const char* expected;   // relative to the executable's directory "/opt/tt/" unless absolute
    };
    // Positions count from 0, so 2 is Three. Whatever is no position in the list falls back to the
    // first language. A leading ".\" is dropped and backslashes become slashes before the
    // directory goes in front; a path that then starts with a slash gets no directory. From
    // "..\three.ini" only the dots go, so "/opt/tt/" and "/three.ini" join with two slashes.
    const Case cases[] = {
        {"missing selection", nullptr, "", "/opt/tt/one.ini"},
        {"empty selection", "CURRENT LANGUAGE=", "", "/opt/tt/one.ini"},
        {"not a number", "CURRENT LANGUAGE=abc", "", "/opt/tt/one.ini"},
        {"negative", "CURRENT LANGUAGE=-3", "", "/opt/tt/one.ini"},
        {"third", "CURRENT LANGUAGE=2", ".\\lang\\three.ini", "/opt/tt/lang/three.ini"},
        {"blanks and a plus sign", "CURRENT LANGUAGE=  +2x", ".\\three.ini", "/opt/tt/three.ini"},
        {"out of range uses the first", "CURRENT LANGUAGE=3", ".\\three.ini", "/opt/tt/one.ini"},
        {"far out of range", "CURRENT LANGUAGE=99999999999999", ".\\three.ini", "/opt/tt/one.ini"},
        {"no prefix", "CURRENT LANGUAGE=2", "lang\\three.ini", "/opt/tt/lang/three.ini"},
        {"two dots lose only the dots", "CURRENT LANGUAGE=2", "..\\three.ini", "/opt/tt//three.ini"},
        {"absolute as it stands", "CURRENT LANGUAGE=2", "/srv/lang/three.ini", "/srv/lang/three.ini"},
        {"absolute with backslashes", "CURRENT LANGUAGE=2", "\\srv\\three.ini", "/srv/three.ini"},
        {"empty value gives the bare directory", "CURRENT LANGUAGE=2", "", "/opt/tt/"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys are the language names and also the names of the sections holding INIFILE.
        // Their own values, such as the x of Two, play no part.
        std::string index = "[LANGUAGES]\nOne=\nTwo=x\nThree=\n";
        // A null leaves out the whole section, which is a different input from a key with an empty
        // value.
        if (c.selected) {
            index += std::string("[SELECTED LANGUAGE]\n") + c.selected + "\n";
        }
        index +=
            "[One]\nINIFILE=.\\one.ini\n[Two]\nINIFILE=two.ini\n[Three]\nINIFILE=" + std::string(c.thirdFile) + "\n";
        // The directory has to end in a slash, because a relative path is joined straight on to
        // it.
        EXPECT_EQ(ResolveLanguageFile(dir.Write("language.ini", index).c_str(), "/opt/tt/"), c.expected);
    }
}

TEST(LanguageSelection, NoIndexOrNoLanguagesMeansNoFile)
{
    TempDir dir;
    // Without any language the result is "" and not the bare directory, which is what a language
    // with an empty INIFILE gives.
    EXPECT_EQ(ResolveLanguageFile(dir.File("missing.ini").c_str(), "/opt/tt/"), "");
    EXPECT_EQ(ResolveLanguageFile(
                  dir.Write("empty.ini", "[LANGUAGES]\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n").c_str(), "/opt/tt/"),
              "");
    // Both results of ResolveLanguageFile that name no file, "" and a path ending in a slash, have
    // to give an empty caption.
    EXPECT_EQ(ReadQuitCaption(""), "");
    EXPECT_EQ(ReadQuitCaption(dir.Path() + "/"), "") << "the bare directory names no file";
}

TEST(LanguageSelection, CaptionAndExecutableDirectory)
{
    TempDir dir;
    const std::string file = dir.Write("de.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=Beenden\n");
    EXPECT_EQ(ReadQuitCaption(file), "Beenden");
    EXPECT_EQ(DirectoryOf("/usr/lib/touchtest/touchtest"), "/usr/lib/touchtest/");
    EXPECT_EQ(DirectoryOf("touchtest"), "");
    // The directory part is 1 + 600 + 1 = 602 characters, its closing slash included.
    const std::string deep = "/" + std::string(600, 'd') + "/touchtest";
    EXPECT_EQ(DirectoryOf(deep), deep.substr(0, 602)) << "however long";
    // Leading blanks are skipped and the number ends at the first character that is no digit. A
    // number too small for an int stops at INT_MIN instead of wrapping round.
    EXPECT_EQ(ParseDecimal(" \t-12abc"), -12);
    EXPECT_EQ(ParseDecimal("-99999999999999"), INT_MIN);
}

TEST(LanguageIndexSearch, PlacesInOrder)
{
    struct Case {
        const char* name;
        IndexPlaces places;
        std::vector<std::string> expected;
    };
    // Where the user's directory is ~/.config.
    const std::vector<std::string> homeConfig{"./language.ini", "/home/u/.config/touchtest/language.ini",
                                              "/etc/touchtest/language.ini", "/opt/tt/language.ini"};
    // The order is the working directory, the user's, the system's, the program's. An empty place
    // is left out, so that no path such as "/language.ini" is tried. The program's directory
    // brings its own closing slash, while the others get one added.
    const Case cases[] = {
        {"all four",
         {"/cfg", "/home/u", "/etc/touchtest", "/usr/lib/touchtest/", ""},
         {"./language.ini", "/cfg/touchtest/language.ini", "/etc/touchtest/language.ini",
          "/usr/lib/touchtest/language.ini"}},
        {"XDG_CONFIG_HOME unset: ~/.config", {"", "/home/u", "/etc/touchtest", "/opt/tt/", ""}, homeConfig},
        {"a relative XDG_CONFIG_HOME is ignored", {"cfg", "/home/u", "/etc/touchtest", "/opt/tt/", ""}, homeConfig},
        {"no home, no program directory",
         {"", "", "/etc/touchtest", "", ""},
         {"./language.ini", "/etc/touchtest/language.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageIndexCandidates(c.places), c.expected);
    }
}

TEST(LanguageIndexSearch, TheFirstReadableOneIsUsed)
{
    const std::vector<std::string> places =
        LanguageIndexCandidates({"/cfg", "/home/u", "/etc/touchtest", "/usr/lib/touchtest/", ""});
    // These have to equal the candidates character for character, since the predicate below
    // compares whole paths.
    const std::string here = "./language.ini", user = "/cfg/touchtest/language.ini",
                      system = "/etc/touchtest/language.ini", program = "/usr/lib/touchtest/language.ini";
    struct Case {
        const char* name;
        std::vector<std::string> readable;
        const char* found;  // null: none
    };
    // The order comes from the candidates, not from this list: with {program, user} readable, the
    // user's index is still the one found.
    const Case cases[] = {
        {"in the working directory", {here, user, system, program}, "./language.ini"},
        {"in the user's directory", {user, system, program}, "/cfg/touchtest/language.ini"},
        {"in the system's", {system, program}, "/etc/touchtest/language.ini"},
        {"beside the program", {program}, "/usr/lib/touchtest/language.ini"},
        {"unreadable ones are skipped", {program, user}, "/cfg/touchtest/language.ini"},
        {"in none", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        // Stands in for the file system and notes each path it is asked about, so the search order
        // can be checked without files in /etc or /usr.
        const auto readable = [&](const std::string& path) {
            asked.push_back(path);
            return std::find(c.readable.begin(), c.readable.end(), path) != c.readable.end();
        };
        const std::optional<std::string> found = FindLanguageIndex(places, readable);
        EXPECT_EQ(found.has_value(), c.found != nullptr);
        // An EXPECT does not stop the test, so both sides are checked before either is used.
        if (c.found && found) {
            EXPECT_EQ(*found, c.found);
        }
        // The last path asked about is the one found, or the fourth candidate when none is
        // readable.
        EXPECT_EQ(asked.back(), found.value_or(places.back())) << "no place after the one found is asked";
    }
}

TEST(LanguageIndexSearch, OnlyRegularFilesCountAsReadable)
{
    TempDir dir;
    // Empty but readable: the contents do not matter here.
    EXPECT_TRUE(IsReadableFile(dir.Write("language.ini", "")));
    EXPECT_FALSE(IsReadableFile(dir.Path())) << "a directory";
    EXPECT_FALSE(IsReadableFile(dir.File("missing.ini")));
    // The device can be opened for reading, so opening alone is not enough; the kind of file has
    // to be looked at too.
    EXPECT_FALSE(IsReadableFile("/dev/null")) << "a device";
}

namespace {

std::vector<Language> Sample()
{
    // The entry with zh_TW stands before the one with the bare "zh" on purpose: taking the first
    // code that shares the language part would give the wrong answer for zh_SG. The last entry has
    // no codes and can be chosen by name only.
    return {{"English", {"en"}},
            {"\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87", {"zh_TW", "zh_HK"}},
            {"\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87", {"zh_CN", "zh"}},
            {"Deutsch", {"de"}},
            {"Portugu\xc3\xaas", {"pt_BR"}},
            {"Nolocale", {}}};
}

}  // namespace

// A request matches a whole name or a code, in any case. For a code, "-" counts as "_" and what
// follows "." or "@" is dropped. An exact code wins, then the bare language, then another code of
// that language: "de-CH.UTF-8" becomes de_CH, which is not listed, and so ends at "de".
TEST(LanguageChoice, ByNameOrByLocaleCode)
{
    // The table keeps pointers into these two strings, so they must outlive it and stay unchanged.
    const std::string cht = "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87";
    const std::string chs = "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87";
    struct Case {
        std::string request;
        const char* expected;  // null: no language
    };
    const Case
        cases
            [] =
                {
                    {"English", "English"},
                    {"english", "English"},
                    {"DEUTSCH", "Deutsch"},
                    {cht, cht.c_str()},
                    {"nolocale", "Nolocale"},
                    {"de", "Deutsch"},
                    {"DE", "Deutsch"},
                    {"de_AT", "Deutsch"},
                    {"de-CH.UTF-8", "Deutsch"},
                    {"de@euro", "Deutsch"},
                    {"zh_TW", cht.c_str()},
                    {"zh-hk", cht.c_str()},
                    {"zh_CN.UTF-8", chs.c_str()},
                    {"zh", chs.c_str()},
                    {"zh_SG", chs.c_str()},      // the bare "zh" before any other Chinese
                    {"pt", "Portugu\xc3\xaas"},  // a code of the same language serves
                    {"pt_PT", "Portugu\xc3\xaas"},
                    {"fr", nullptr},
                    {"Deutsc", nullptr},
                    {"", nullptr},
                    {".UTF-8", nullptr},
                };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const std::optional<CString> match = MatchLanguage(Sample(), c.request);
        EXPECT_EQ(match.has_value(), c.expected != nullptr);
        if (c.expected && match) {
            EXPECT_EQ(*match, c.expected);
        }
    }
}

TEST(LanguageChoice, TheLanguageAskedForOverridesThePosition)
{
    TempDir dir;
    // The LOCALE value mixes a comma, a semicolon and blanks to show that both separators split
    // the list and the blanks are trimmed.
    const std::string index = dir.Write("language.ini",
                                        "[LANGUAGES]\nOne=\nTwo=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n"
                                        "[One]\nINIFILE=.\\one.ini\nLOCALE=en\n"
                                        "[Two]\nINIFILE=.\\two.ini\nLOCALE = de, de_CH;fr\n");
    const std::vector<Language> languages = ReadLanguages(index.c_str());
    // Stops the test here if the count is wrong, because the next lines index the second element.
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[1].name, "Two");
    EXPECT_EQ(languages[1].locales, (std::vector<std::string>{"de", "de_CH", "fr"}));
    EXPECT_EQ(ResolveLanguageFile(index.c_str(), "/opt/tt/"), "/opt/tt/one.ini");
    EXPECT_EQ(ResolveLanguageFile(index.c_str(), "/opt/tt/", "Two"), "/opt/tt/two.ini");
    EXPECT_TRUE(ReadLanguages(dir.File("missing.ini").c_str()).empty());
}

// Every shipped language can be chosen by a locale code of its own, and its file has a caption.
TEST(LanguageChoice, EveryShippedLanguageHasItsOwnLocaleCodes)
{
    const std::string resources = TOUCHTEST_SOURCE_DIR "/resources/";
    const std::vector<Language> languages = ReadLanguages((resources + "language.ini").c_str());
    // An index that could not be read gives an empty list, and the loop below would then pass
    // without checking anything.
    ASSERT_GE(languages.size(), 10u);
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        ASSERT_FALSE(language.locales.empty());
        for (const std::string& code : language.locales) {
            // If two languages listed the same code, only one could be returned for it, and the
            // check would fail for the other.
            EXPECT_EQ(MatchLanguage(languages, code), language.name) << code;
        }
        const CString file = ResolveLanguageFile((resources + "language.ini").c_str(), resources, language.name);
        EXPECT_NE(ReadQuitCaption(file), "") << file;
    }
}
