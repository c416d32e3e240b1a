// The check's texts: every shipped language has every key of the check's and
// the calibration's, with the numbers' places English has, in characters the
// installed fonts can show; a key a file lacks reads as English.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "calibrate/CalibrateTexts.h"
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

// The keys the check and the calibration read, with their English.
std::vector<std::pair<const char*, const char*>> EveryKey()
{
    std::vector<std::pair<const char*, const char*>> keys;
    for (int i = 0; i < static_cast<int>(check::TextId::Count); ++i) {
        const check::Text& text = check::TextOf(static_cast<check::TextId>(i));
        keys.emplace_back(text.key, text.english);
    }
    for (int i = 0; i < static_cast<int>(calibrate::TextId::Count); ++i) {
        const calibrate::Text& text = calibrate::TextOf(static_cast<calibrate::TextId>(i));
        keys.emplace_back(text.key, text.english);
    }
    return keys;
}

}  // namespace

TEST(CheckTexts, EveryShippedLanguageHasEveryKeyWithItsNumbersInFontsThereAre)
{
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOUCHTEST_SOURCE_DIR "/resources/lang")) {
        SCOPED_TRACE(entry.path().filename().string());
        CProfileReader reader(entry.path().string());
        for (const auto& [key, english] : EveryKey()) {
            SCOPED_TRACE(key);
            const std::string value = reader.ReadString("LINOGRID_APPLICATION", key, "");
            ASSERT_FALSE(value.empty());
            for (const char* mark : {"%1", "%2", "%3", "%4"}) {
                EXPECT_EQ(Count(value, mark), Count(english, mark)) << mark;
            }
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

// Which way a try erred: left or right of a vertical line, above or below a
// horizontal one, and a tap's offset from its crossing by its components; an
// offset under 0.05 mm is no direction. In English for the summary, and in
// the language's own words on the screen.
TEST(CheckTexts, TheDirectionOfAnErrorIsNamedByTheLinesAxisOrTheCrossing)
{
    using Of = check::Offset::Of;
    struct Case {
        check::Offset offset;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {{Of::VerticalLine, 2.34, 0}, "2.3 mm right of the line", "2.3 mm rechts der Linie"},
        {{Of::VerticalLine, -0.96, 0}, "1.0 mm left of the line", "1.0 mm links der Linie"},
        {{Of::HorizontalLine, 0, 1.5}, "1.5 mm below the line", "1.5 mm unter der Linie"},
        {{Of::HorizontalLine, 0, -12.04}, "12.0 mm above the line", "12.0 mm über der Linie"},
        {{Of::VerticalLine, 0.049, 0}, "", ""},
        {{Of::Crossing, 1.5, -0.4},
         "1.5 mm right, 0.4 mm up from the crossing",
         "1.5 mm rechts, 0.4 mm oben vom Kreuzungspunkt"},
        {{Of::Crossing, -0.7, 2.0},
         "0.7 mm left, 2.0 mm down from the crossing",
         "0.7 mm links, 2.0 mm unten vom Kreuzungspunkt"},
        {{Of::Crossing, 0.01, 3.0}, "3.0 mm down from the crossing", "3.0 mm unten vom Kreuzungspunkt"},
        {{Of::Crossing, 0.01, -0.02}, "", ""},
        {{Of::Nothing, 3.0, 3.0}, "", ""},
    };
    CProfileReader reader(TOUCHTEST_SOURCE_DIR "/resources/lang/german.ini");
    const check::CheckTexts german(
        [&](const char* key, const char* english) { return reader.ReadString("LINOGRID_APPLICATION", key, english); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(check::OffsetText(c.offset), c.english);
        EXPECT_EQ(german.OffsetText(c.offset), c.german);
    }
    // The verdict screen's line and the summary's name the figure, the limit and the direction.
    check::FailedFigure figure;
    figure.limit = "accuracy";
    figure.value = 2.4;
    figure.bound = 1;
    figure.offset = {Of::VerticalLine, 2.3, 0};
    EXPECT_EQ(check::CheckTexts{}.FigureText(figure), "accuracy 2.4 mm > 1 mm, 2.3 mm right of the line");
    EXPECT_EQ(german.FigureText(figure), "accuracy 2.4 mm > 1 mm, 2.3 mm rechts der Linie");
    EXPECT_EQ(check::FigureText(figure), "accuracy 2.4 mm, limit 1 mm, 2.3 mm right of the line");
}
