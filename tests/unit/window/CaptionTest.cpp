// The quit box's caption: read from the language file at every paint, drawn in
// any script.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Text.h"
#include "settings/LanguageSelection.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;

namespace {

// Builds a real test window on temporary language files and judges the quit box's caption by
// counting dark pixels inside the box. CaptionedWindow writes an index and the language file it
// names, and makes their directory current only while the window is constructed. Ink then measures
// what the last paint left there, so a test must settle the window before counting. The shipped
// language files are checked without a window, by reading each caption and looking its glyphs up
// in the window's font.
constexpr int W = 800, H = 600;

// Dark pixels in the quit box: the caption's ink.
int Ink(TestWindow& w)
{
    const RECT inside = QuitBoxInside(W, H);
    int dark = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            // Only the low byte decides: 0x7F is ink, 0x80 is not.
            dark += (w.Pixel(x, y) & 0xFF) < 0x80;
        }
    }
    return dark;
}

// A window whose language index, in a directory of its own, selects `caption`.
struct CaptionedWindow {
    explicit CaptionedWindow(const std::string& caption)
    {
        languageFile = dir.Write("lang.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=" + caption + "\n");
        dir.Write("language.ini", "[LANGUAGES]\nOne=\n[One]\nINIFILE=" + languageFile + "\n");
        const auto previous = std::filesystem::current_path();
        // The current directory belongs to the whole process, so it is put back as soon as the
        // window is constructed.
        std::filesystem::current_path(dir.Path());
        window = std::make_unique<TestWindow>(RECT{0, 0, W, H});
        std::filesystem::current_path(previous);
        window->Settle();
    }
    TempDir dir;
    std::string languageFile;
    // Declared last, so it is destroyed first, while the directory still exists.
    std::unique_ptr<TestWindow> window;
};

}  // namespace

TEST(Caption, ShippedCaptionsHaveEveryGlyph)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOUCHTEST_SOURCE_DIR "/resources/lang")) {
        SCOPED_TRACE(entry.path().string());
        const std::string caption = settings::ReadQuitCaption(entry.path().string());
        EXPECT_FALSE(caption.empty());
        EXPECT_EQ(platform::UnknownGlyphs(caption, platform::WindowFont()), 0) << caption;
        ++files;
    }
    // An empty directory would pass the loop without a single check.
    EXPECT_GE(files, 10);
}

TEST(Caption, DrawnInTheBoxAndReadAfreshAtEveryPaint)
{
    CaptionedWindow c("Quit");
    TestWindow& w = *c.window;
    const int quit = Ink(w);
    EXPECT_GT(quit, 10);
    // Centred on its anchor with its top there: ink on both sides of the centre, none above the top.
    const RECT inside = QuitBoxInside(W, H);
    const CPoint anchor = CaptionAnchor(W, H);
    int left = 0, right = 0, above = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) {
            const bool dark = (w.Pixel(x, y) & 0xFF) < 0x80;
            left += dark && x < anchor.x;
            // The anchor's own column counts as right, so no pixel is counted on both sides.
            right += dark && x >= anchor.x;
            above += dark && y < anchor.y;
        }
    }
    EXPECT_GT(left, 3);
    EXPECT_GT(right, 3);
    EXPECT_EQ(above, 0);

    // Overwrites the file the index already names; only the caption's value changes, not the
    // selection.
    c.dir.Write("lang.ini", "[LINOGRID_APPLICATION]\nLINOGRID_QUIT=\n");
    w.Settle();
    EXPECT_EQ(Ink(w), quit) << "nothing repainted yet";
    w.dlg.InvalidateRgn(nullptr, TRUE);
    w.Settle();
    EXPECT_EQ(Ink(w), 0) << "the next paint reads the changed file";
}

TEST(Caption, AnyScriptAndInvalidTextShowInk)
{
    for (const char* caption : {"\xE9\x9B\xA2\xE9\x96\x8B", "\xD8\xAE\xD8\xB1\xD9\x88\xD8\xAC", "\xFF\xFE\xFD"}) {
        SCOPED_TRACE(caption);
        CaptionedWindow c(caption);
        EXPECT_GT(Ink(*c.window), 10);
    }
}

TEST(Caption, NoIndexLeavesTheBoxPlain)
{
    TempDir empty;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(empty.Path());
    TestWindow w(RECT{0, 0, W, H});
    std::filesystem::current_path(previous);
    w.Settle();
    // Also shows that the bare box adds nothing to Ink's count in the other tests.
    EXPECT_EQ(Ink(w), 0);
}
