// The check's texts: every shipped language has every key, with the numbers'
// places English has, in characters the installed fonts can show; a key a
// file lacks reads as English.
#include <gtest/gtest.h>

#include <filesystem>

#include "check/CheckTexts.h"
#include "platform/Text.h"
#include "settings/ProfileReader.h"
#include "tests/support/TempDir.h"

namespace {

int Count(const std::string& text, const char* mark)
{
    int n = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(CheckTexts, EveryShippedLanguageHasEveryKeyWithItsNumbersInFontsThereAre)
{
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOUCHTEST_SOURCE_DIR "/resources/lang")) {
        SCOPED_TRACE(entry.path().filename().string());
        CProfileReader reader(entry.path().string());
        for (int i = 0; i < static_cast<int>(check::TextId::Count); ++i) {
            const check::Text& text = check::TextOf(static_cast<check::TextId>(i));
            SCOPED_TRACE(text.key);
            const std::string value = reader.ReadString("LINOGRID_APPLICATION", text.key, "");
            ASSERT_FALSE(value.empty());
            EXPECT_EQ(Count(value, "%1"), Count(text.english, "%1"));
            EXPECT_EQ(Count(value, "%2"), Count(text.english, "%2"));
            EXPECT_EQ(platform::UnknownGlyphs(value, platform::FontSpec{"Sans", 22, true}), 0) << value;
        }
        ++languages;
    }
    EXPECT_EQ(languages, 10);
}

TEST(CheckTexts, AKeyTheFileLacksIsEnglishAndNumbersTakeTheirPlaces)
{
    testing_support::TempDir dir;
    const std::string file =
        dir.Write("lang.ini", "[LINOGRID_APPLICATION]\nCHECK_LINE=Linie %1 von 10 nachziehen\nCHECK_PASS=\n");
    CProfileReader reader(file);
    const check::CheckTexts texts(
        [&](const char* key, const char* english) { return reader.ReadString("LINOGRID_APPLICATION", key, english); });
    EXPECT_EQ(texts.Get(check::TextId::Line, 4), "Linie 4 von 10 nachziehen");
    EXPECT_EQ(texts.Get(check::TextId::Pass), "PASS");  // empty in the file
    EXPECT_EQ(texts.Get(check::TextId::Contacts, 5, 3), "Put 5 fingers on the screen at once (3 down now)");
}
