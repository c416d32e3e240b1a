// Texts that fit the screen: the check's instruction in long and right-to-left
// languages, its verdict screen, the calibration's instruction in German, and
// the results overlay, on small landscape and portrait screens, read back from
// a real X server.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "calibrate/CalibrateTexts.h"
#include "check/CheckTexts.h"
#include "check/Steps.h"
#include "pattern/PatternGeometry.h"
#include "platform/MemorySurface.h"
#include "platform/Overlay.h"
#include "platform/Text.h"
#include "settings/LanguageSelection.h"
#include "settings/ProfileReader.h"
#include "tests/e2e/XSession.h"
#include "tests/support/Pixels.h"
#include "tests/support/TempDir.h"

// Last: Xlib's macros (None, Status) would clash with names above.
#include "tests/e2e/XInputDevices.h"

using namespace e2e;

namespace {

constexpr std::uint32_t kBlack = 0x000000;      // the instruction's face, which the pattern never shows
constexpr std::uint32_t kHighlight = 0x00E6FF;  // the line due
constexpr std::uint32_t kVerdictBack = 0x101010;
constexpr int kEdge = 2;  // pixels along each edge where no text may reach

struct ScreenSize {
    int width, height;
};
constexpr ScreenSize kSizes[] = {{800, 480}, {480, 800}};

std::string Describe(const ScreenSize& s)
{
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

// A directory whose language index selects the shipped language file `file`.
struct LanguageDir {
    explicit LanguageDir(const std::string& file) : path(std::string(TOUCHTEST_BINARY_DIR) + "/lang/" + file)
    {
        dir.Write("language.ini",
                  "[LANGUAGES]\nOne=\n[SELECTED LANGUAGE]\nCURRENT LANGUAGE=0\n[One]\nINIFILE=" + path + "\n");
    }
    // The check's text `id` in this language, with %1 as `first`.
    std::string Text(check::TextId id, int first = 0) const
    {
        CProfileReader reader(path);
        const check::CheckTexts texts([&reader](const char* key, const char* english) {
            return reader.ReadString(settings::kApplicationSection, key, english);
        });
        return texts.Get(id, first);
    }
    // The calibration's text `id` in this language, with %1 as `first`.
    std::string Text(calibrate::TextId id, const std::string& first) const
    {
        CProfileReader reader(path);
        const calibrate::CalibrateTexts texts([&reader](const char* key, const char* english) {
            return reader.ReadString(settings::kApplicationSection, key, english);
        });
        return texts.Get(id, {first});
    }

    testing_support::TempDir dir;
    std::string path;
};

// Whether the screen shows what is due in the highlight (the check's line, the
// calibration's ring) and an instruction on its black face.
bool ShowsAnInstruction(XServer& x, const RECT& screen)
{
    const auto pixels = x.Grab(screen);
    return std::count(pixels.begin(), pixels.end(), kHighlight) > 0 &&
           std::count(pixels.begin(), pixels.end(), kBlack) > 0;
}

// The smallest box holding every pixel of `colour` in rows [top, bottom).
RECT BoxOf(const std::vector<std::uint32_t>& screen, int width, int top, int bottom, std::uint32_t colour)
{
    RECT box{width, bottom, 0, top};
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            if (screen[static_cast<std::size_t>(y) * width + x] == colour) {
                box = RECT{std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                           std::max<int>(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

// The first run of rows, from the top, with a pixel of `colour` in them: [top, bottom).
std::pair<int, int> FirstBand(const std::vector<std::uint32_t>& screen, int width, int height, std::uint32_t colour)
{
    auto has = [&](int y) {
        const auto row = screen.begin() + static_cast<long>(y) * width;
        return std::find(row, row + width, colour) != row + width;
    };
    int top = 0;
    while (top < height && !has(top)) {
        ++top;
    }
    int bottom = top;
    while (bottom < height && has(bottom)) {
        ++bottom;
    }
    return {top, bottom};
}

// The first pixel of `colour` within kEdge pixels of the screen's edges, as text.
std::string AtTheEdge(const std::vector<std::uint32_t>& screen, int width, int height, std::uint32_t colour)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < kEdge || y < kEdge || x >= width - kEdge || y >= height - kEdge;
            if (edge && screen[static_cast<std::size_t>(y) * width + x] == colour) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

// White text's ink on black in `box`: the sum of its red levels, in whole pixels.
double Ink(const std::vector<std::uint32_t>& screen, int width, const RECT& box)
{
    double ink = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            ink += ((screen[static_cast<std::size_t>(y) * width + x] >> 16) & 0xFF) / 255.0;
        }
    }
    return ink;
}

// The ink of `text` drawn on one line, white on black, at the instruction's size.
double InkOnOneLine(const std::string& text)
{
    platform::TextStyle style;
    style.font = platform::FontSpec{"Sans", 22, true};
    style.textColour = 0xFFFFFF;
    style.backgroundColour = 0x000000;
    platform::MemorySurface surface(6000, 60, 0x000000);
    const RECT box = platform::DrawText(surface, RECT{0, 0, 6000, 60}, 0, 0, text, style);
    return Ink(surface.AllPixels(), surface.Width(), RECT{0, 0, std::min(box.right, 6000), 60});
}

}  // namespace

// The first line's instruction, on its black face, stays inside the screen with
// every character of it shown at its own size: wrapped, neither shrunk nor cut.
// So does the feedback a first Escape brings.
TEST(CheckTextFits, TheInstructionIsWholeAndInsideSmallScreens)
{
    for (const char* language : {"german.ini", "russian.ini", "japanese.ini", "arabic.ini"}) {
        const LanguageDir lang(language);
        const std::string instruction = lang.Text(check::TextId::Line, 1);
        const double ink = InkOnOneLine(instruction);
        for (const ScreenSize& size : kSizes) {
            SCOPED_TRACE(std::string(language) + " on " + Describe(size));
            const int W = size.width, H = size.height;
            XServer x(W, H);
            ASSERT_TRUE(x.Ok());
            Program program(x.Name(), {"--check", "--allow-mouse", "--contacts", "0", "--report", "report.json"},
                            lang.dir.Path());
            const RECT screen{0, 0, W, H};
            ASSERT_TRUE(WaitUntil([&] { return ShowsAnInstruction(x, screen); })) << program.Stderr();
            std::vector<std::uint32_t> pixels = x.Grab(screen);
            EXPECT_EQ(AtTheEdge(pixels, W, H, kBlack), "") << "the instruction's face reaches the edge";
            const auto [top, bottom] = FirstBand(pixels, W, H, kBlack);
            const RECT face = BoxOf(pixels, W, top, bottom, kBlack);
            EXPECT_NEAR(Ink(pixels, W, face) / ink, 1.0, 0.03) << "every character shown, at its own size";

            x.PressKey("Escape");  // asks for a second one, in a line under the instruction
            ASSERT_TRUE(WaitUntil([&] { return x.Grab(screen) != pixels; }));
            pixels = x.Grab(screen);
            EXPECT_EQ(AtTheEdge(pixels, W, H, kBlack), "") << "the feedback's face reaches the edge";
            x.PressKey("Escape");
            program.Wait();
        }
    }
}

// Every step of the check done as it asks, each input sent once the screen
// shows the one before was taken.
void PassTheCheck(XServer& x, int W, int H)
{
    const RECT screen{0, 0, W, H};
    const auto lines = pattern::ReferenceLines(W, H, 10);
    for (const check::Step& step : check::CheckSteps(W, H, 10)) {
        if (step.kind == check::StepKind::Contacts) {
            continue;  // left out: --contacts 0
        }
        const std::vector<std::uint32_t> before = x.Grab(screen);
        if (step.kind == check::StepKind::Line) {
            const pattern::ReferenceLine& line = lines[static_cast<std::size_t>(step.lineIndex)];
            const bool vertical = line.axis == pattern::Axis::Vertical;
            std::vector<CPoint> points;
            for (int along = 10; along < (vertical ? H : W) - 10; along += 6) {
                points.push_back(vertical ? CPoint(line.position, along) : CPoint(along, line.position));
            }
            x.Drag(points);
        } else if (step.kind == check::StepKind::Tap) {
            x.Click(CPoint(step.target.x, step.target.y));
        } else if (step.kind == check::StepKind::Hold) {
            x.MovePointer(step.target.x, step.target.y);
            x.Button(1, true);
            // The hold itself, well past its three seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(3300));
            x.Button(1, false);
        }
        ASSERT_TRUE(WaitUntil([&] { return x.Grab(screen) != before; })) << step.name;
    }
}

// The verdict screen of a passed check in German on a portrait screen of
// unknown size: the word, the line saying the size is unknown and the way out,
// all inside the screen, none reaching its left or right edge.
TEST(CheckTextFits, TheVerdictScreenStaysInsideAPortraitScreen)
{
    const LanguageDir lang("german.ini");
    const int W = 480, H = 800;
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    Program program(x.Name(), {"--check", "--allow-mouse", "--contacts", "0", "--report", "report.json"},
                    lang.dir.Path());
    const RECT screen{0, 0, W, H};
    ASSERT_TRUE(WaitUntil([&] {
        const auto pixels = x.Grab(screen);
        return std::count(pixels.begin(), pixels.end(), kHighlight) > 0;
    })) << program.Stderr();
    ASSERT_NO_FATAL_FAILURE(PassTheCheck(x, W, H));
    ASSERT_TRUE(WaitUntil([&] { return x.Grab(RECT{5, 5, 6, 6})[0] == kVerdictBack; })) << program.Stderr();
    const std::vector<std::uint32_t> pixels = x.Grab(screen);
    std::string edge;
    for (int y = 0; y < H && edge.empty(); ++y) {
        for (int px : {0, 1, W - 2, W - 1}) {
            if (pixels[static_cast<std::size_t>(y) * W + px] != kVerdictBack && edge.empty()) {
                edge = "text at (" + std::to_string(px) + ", " + std::to_string(y) + ")";
            }
        }
    }
    EXPECT_EQ(edge, "");
    x.PressKey("Return");
    program.Wait();
}

// A calibration in German asks for its first tap in the language file's words:
// the instruction's face holds the German text's ink, every character of it,
// and not the English.
TEST(CalibrateTextFits, AGermanCalibrationAsksInGerman)
{
    const LanguageDir lang("german.ini");
    const int W = 800, H = 480;
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    const int pointer = DeviceNamed(x.Connection(), "Virtual core XTEST pointer");
    ASSERT_NE(pointer, 0);
    Program program(x.Name(),
                    {"--calibrate", "--allow-mouse", "--device", std::to_string(pointer), "--panel-size=200x120"},
                    lang.dir.Path());
    const RECT screen{0, 0, W, H};
    ASSERT_TRUE(WaitUntil([&] { return ShowsAnInstruction(x, screen); })) << program.Stderr();
    const std::vector<std::uint32_t> pixels = x.Grab(screen);
    const auto [top, bottom] = FirstBand(pixels, W, H, kBlack);
    const double ink = Ink(pixels, W, BoxOf(pixels, W, top, bottom, kBlack));
    const std::string german = lang.Text(calibrate::TextId::Fit, "1");
    EXPECT_NE(german, calibrate::CalibrateTexts{}.Get(calibrate::TextId::Fit, {"1"}));
    EXPECT_NEAR(ink / InkOnOneLine(german), 1.0, 0.03) << german;
    EXPECT_GT(std::abs(ink / InkOnOneLine(calibrate::CalibrateTexts{}.Get(calibrate::TextId::Fit, {"1"})) - 1), 0.1);
    x.PressKey("Escape");
    x.PressKey("Escape");
    EXPECT_EQ(program.Wait(), 3) << program.Stderr();
}

// The results overlay on screens narrower than its rows: its frame whole on the
// screen, and no text in the padding inside its right and bottom edges, where
// a row cut at the edge would reach.
TEST(ResultsFit, TheOverlayStaysInsideNarrowScreens)
{
    for (const ScreenSize size : {ScreenSize{640, 480}, ScreenSize{480, 800}}) {
        SCOPED_TRACE(Describe(size));
        const int W = size.width, H = size.height;
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        Program program(x.Name(), {});
        const RECT screen{0, 0, W, H};
        ASSERT_TRUE(WaitUntil([&] {
            const auto pixels = x.Grab(screen);
            return std::count(pixels.begin(), pixels.end(), testing_support::kYellow) > 0;
        }));
        // A trace along a vertical line, so that its row carries every figure.
        const pattern::ReferenceLine line = pattern::ReferenceLines(W, H, 10)[2];
        ASSERT_EQ(line.axis, pattern::Axis::Vertical);
        std::vector<CPoint> points;
        for (int y = 10; y < H - 10; y += 8) {
            points.push_back(CPoint(line.position, y));
        }
        x.Drag(points);
        x.PressKey("r");
        ASSERT_TRUE(WaitUntil([&] {
            const auto pixels = x.Grab(screen);
            return std::count(pixels.begin(), pixels.end(), platform::kOverlayFrame) > 0;
        }));
        const std::vector<std::uint32_t> pixels = x.Grab(screen);
        const RECT frame = BoxOf(pixels, W, 0, H, platform::kOverlayFrame);
        auto at = [&](int px, int py) { return pixels[static_cast<std::size_t>(py) * W + px]; };
        for (int py = frame.top; py < frame.bottom; ++py) {
            ASSERT_EQ(at(frame.left, py), platform::kOverlayFrame) << "left edge, row " << py;
            ASSERT_EQ(at(frame.right - 1, py), platform::kOverlayFrame) << "right edge, row " << py;
        }
        const int padding = platform::LayOutOverlay(screen, {{"", platform::OverlayMark::kNone}}).padding;
        for (int py = frame.top + 1; py < frame.bottom - 1; ++py) {
            for (int px = frame.right - padding / 2; px < frame.right - 1; ++px) {
                ASSERT_EQ(at(px, py), platform::kOverlayFace) << "text at (" << px << ", " << py << ")";
            }
        }
        for (int py = frame.bottom - padding / 2; py < frame.bottom - 1; ++py) {
            for (int px = frame.left + 1; px < frame.right - 1; ++px) {
                ASSERT_EQ(at(px, py), platform::kOverlayFace) << "text at (" << px << ", " << py << ")";
            }
        }
        // Escape closes the overlay, a second clears the trace, a third quits.
        auto shown = [&](std::uint32_t colour) {
            const auto now = x.Grab(screen);
            return std::count(now.begin(), now.end(), colour) > 0;
        };
        x.PressKey("Escape");
        ASSERT_TRUE(WaitUntil([&] { return !shown(platform::kOverlayFrame); }));
        x.PressKey("Escape");
        ASSERT_TRUE(WaitUntil([&] { return !shown(testing_support::kRed); }));
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    }
}
