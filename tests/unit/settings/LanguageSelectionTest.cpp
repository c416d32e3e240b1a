#include "settings/LanguageSelection.h"

#include <gtest/gtest.h>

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
        std::string index = "[LANGUAGES]\nOne=\nTwo=x\nThree=\n";
        if (c.selected) {
            index += std::string("[SELECTED LANGUAGE]\n") + c.selected + "\n";
        }
        index +=
            "[One]\nINIFILE=.\\one.ini\n[Two]\nINIFILE=two.ini\n[Three]\nINIFILE=" + std::string(c.thirdFile) + "\n";
        EXPECT_EQ(ResolveLanguageFile(dir.Write("language.ini", index).c_str(), "/opt/tt/"), c.expected);
    }
}

TEST(LanguageSelection, NoIndexOrNoLanguagesMeansNoFile)
{
    TempDir dir;
    EXPECT_EQ(ResolveLanguageFile(dir.File("missing.ini").c_str(), "/opt/tt/"), "");
    EXPECT_EQ(ResolveLanguageFile(
                  dir.Write("empty.ini", "[LANGUAGES]\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n").c_str(), "/opt/tt/"),
              "");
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
    const std::string deep = "/" + std::string(600, 'd') + "/touchtest";
    EXPECT_EQ(DirectoryOf(deep), deep.substr(0, 602)) << "however long";
    EXPECT_EQ(ParseDecimal(" \t-12abc"), -12);
    EXPECT_EQ(ParseDecimal("-99999999999999"), INT_MIN);
}
