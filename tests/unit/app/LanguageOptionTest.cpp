#include "app/LanguageOption.h"

#include <gtest/gtest.h>

using app::ChooseLanguage;

TEST(LanguageOption, AnUnknownLanguageNamesTheOnesThereAre)
{
    const std::vector<settings::Language> languages{{"English", {"en"}}, {"Deutsch", {"de", "de_CH"}}, {"Bare", {}}};
    EXPECT_EQ(ChooseLanguage("/etc/touchtest/language.ini", languages, "deutsch").language, "Deutsch");
    EXPECT_EQ(ChooseLanguage("/etc/touchtest/language.ini", languages, "deutsch").error, "");

    const app::LanguageChoice unknown = ChooseLanguage("/etc/touchtest/language.ini", languages, "kl\x1b");
    EXPECT_EQ(unknown.language, "");
    EXPECT_EQ(unknown.error,
              "unknown language 'kl\\x1B'; the languages in /etc/touchtest/language.ini are English "
              "(en), Deutsch (de de_CH), Bare");
    EXPECT_EQ(ChooseLanguage("/x/language.ini", {}, "de").error,
              "unknown language 'de': /x/language.ini lists no languages");
    EXPECT_EQ(ChooseLanguage("", {}, "de").error,
              "unknown language 'de': no language index was found, so there are none");
}

TEST(LanguageOption, HelpNamesTheIndexInUseOrWhereItWasLookedFor)
{
    EXPECT_EQ(app::DescribeLanguageIndex({"/etc/touchtest/language.ini", {}}),
              "Language index in use: /etc/touchtest/language.ini\n");
    EXPECT_EQ(app::DescribeLanguageIndex({"", {"/a/language.ini", "/b/language.ini"}}),
              "Language index in use: none; looked for /a/language.ini, /b/language.ini\n");
}
