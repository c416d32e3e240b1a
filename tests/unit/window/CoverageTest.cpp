// The coverage view in a window driven message by message: the cells strokes
// touched tinted over the bare pattern, the health's marks where they happened,
// and the screen as it was once the view hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ContactMessages.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/Colours.h"
#include "window/CoverageView.h"
#include "window/ResourceIds.h"

using namespace testing_support;

namespace {

constexpr int W = 1000, H = 800;

class Coverage : public WindowTest<W, H> {
protected:
    void Drag(const std::vector<CPoint>& points)
    {
        w.Send(WM_LBUTTONDOWN, MK_LBUTTON, points.front());
        for (std::size_t i = 1; i < points.size(); ++i) {
            w.Send(WM_MOUSEMOVE, MK_LBUTTON, points[i]);
        }
        w.Send(WM_LBUTTONUP, 0, points.back());
    }
    void Contact(UINT message, std::int64_t id, CPoint pt, std::uint32_t timeMs, bool primary)
    {
        CONTACT contact;
        contact.id = id;
        contact.device = 7;
        contact.pt = pt;
        contact.time = timeMs;
        contact.primary = primary;
        for (const MSG& msg : ContactMessages(message, contact)) {
            w.dlg.PumpMessage(msg);
        }
    }
    void Key(WPARAM key)
    {
        w.Send(WM_KEYDOWN, key);
        w.Settle();
    }
    // Whether the window shows `pixels` (a Snapshot()), and where it does not.
    ::testing::AssertionResult Shows(const std::vector<std::uint32_t>& pixels)
    {
        return PixelsMatch(
            W, H, [&](int x, int y) { return w.Pixel(x, y); },
            [&](int x, int y) { return pixels[static_cast<std::size_t>(y * W + x)]; });
    }
    std::vector<std::uint32_t> Snapshot()
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                pixels.push_back(w.Pixel(x, y));
            }
        }
        return pixels;
    }
    // A mouse stroke in line mode, a second finger's in its own colour while
    // the first is down, and a point-mode stroke, each labelled.
    void DrawSome()
    {
        Key('M');
        Drag({{100, 400}, {200, 420}, {350, 430}, {600, 430}});
        Contact(WM_CONTACTDOWN, 1, {300, 200}, 1000, true);
        Contact(WM_CONTACTDOWN, 2, {500, 600}, 1010, false);
        Contact(WM_CONTACTUPDATE, 2, {560, 640}, 1020, false);
        Contact(WM_CONTACTUPDATE, 1, {340, 210}, 1030, true);
        Contact(WM_CONTACTUP, 2, {600, 650}, 1040, false);
        Contact(WM_CONTACTUP, 1, {340, 210}, 1050, true);
        w.Send(WM_COMMAND, ID_MODE_POINT);
        Drag({{700, 100}, {720, 110}, {740, 120}});
        w.Settle();
    }
};

}  // namespace

// Each cell is as Record finds a pixel's samples; a touched one is half tint.
TEST_F(Coverage, TouchedCellsAreTintedOverTheBarePatternAndUntouchedOnesArePlain)
{
    std::vector<CPoint> stroke;
    for (int x = 100; x <= 600; x += 5) {
        stroke.emplace_back(x, 400);
    }
    Drag(stroke);
    Key('G');
    ASSERT_TRUE(w.State().CoverageShown());
    const health::Coverage& cells = w.dlg.GetHealth().GetCoverage();
    ASSERT_GT(cells.TouchedCount(), 0);
    const PatternOracle pattern(W, H, 10);
    const auto expected = [&](int x, int y) {
        const std::uint32_t bare = pattern.At(x, y);
        return cells.Touched(cells.ColumnAt(x), cells.RowAt(y)) ? window::Tinted(bare) : bare;
    };
    EXPECT_TRUE(PixelsMatch(
        W, H, [&](int x, int y) { return w.Pixel(x, y); }, expected));
    EXPECT_TRUE(cells.Touched(cells.ColumnAt(350), cells.RowAt(400))) << "along the stroke";
    EXPECT_NE(w.Pixel(350, 402), pattern.At(350, 402));
    EXPECT_FALSE(cells.Touched(cells.ColumnAt(350), cells.RowAt(100))) << "far from it";
    EXPECT_EQ(w.Pixel(350, 100), pattern.At(350, 100));
}

// A finger lost while it moved and found again 80 ms later just ahead: a
// break where it lifted, framed in magenta, the pattern inside the frame.
TEST_F(Coverage, ABreakIsMarkedWhereTheContactLifted)
{
    Contact(WM_CONTACTDOWN, 1, {100, 300}, 1000, true);
    for (int i = 1; i <= 10; ++i) {
        Contact(WM_CONTACTUPDATE, 1, {100 + 15 * i, 300}, 1000 + 10 * static_cast<std::uint32_t>(i), true);
    }
    Contact(WM_CONTACTUP, 1, {250, 300}, 1100, true);
    Contact(WM_CONTACTDOWN, 2, {265, 300}, 1180, true);
    Contact(WM_CONTACTUP, 2, {300, 300}, 1250, true);
    ASSERT_EQ(w.dlg.GetHealth().Breaks().Count(), 1u);
    Key('G');
    const int r = window::kHealthMarkRadius;
    const std::uint32_t magenta = 0xFF00FF;
    for (const CPoint edge : {CPoint(250 - r, 300), CPoint(250 + r, 300), CPoint(250, 300 - r), CPoint(250, 300 + r)}) {
        SCOPED_TRACE(testing::Message() << "(" << edge.x << ", " << edge.y << ")");
        EXPECT_EQ(w.Pixel(edge.x, edge.y), magenta);
    }
    const PatternOracle pattern(W, H, 10);
    EXPECT_EQ(w.Pixel(250, 300 - r - 1), window::Tinted(pattern.At(250, 300 - r - 1))) << "outside the frame";
    EXPECT_EQ(w.Pixel(250, 300 - r + 2), window::Tinted(pattern.At(250, 300 - r + 2))) << "inside it";
}

// A jump of 60 pixels between two samples of a steady 3-pixel stroke is a
// gap, marked by a cyan cross at the gap's spot; a contact that lands and
// lifts within 10 ms is a blip, an orange square where it landed.
TEST_F(Coverage, AGapIsACyanCrossAndABlipAnOrangeSquare)
{
    Contact(WM_CONTACTDOWN, 1, {100, 600}, 1000, true);
    for (int i = 1; i <= 30; ++i) {
        const int x = 100 + 3 * i + (i > 15 ? 60 : 0);
        Contact(WM_CONTACTUPDATE, 1, {x, 600}, 1000 + 10 * static_cast<std::uint32_t>(i), true);
    }
    Contact(WM_CONTACTUP, 1, {250, 600}, 1310, true);
    Contact(WM_CONTACTDOWN, 2, {800, 200}, 2000, true);
    Contact(WM_CONTACTUP, 2, {800, 200}, 2010, true);
    const health::Tracker& health = w.dlg.GetHealth();
    ASSERT_EQ(health.Gaps().Count(), 1u);
    ASSERT_EQ(health.Blips().Count(), 1u);
    Key('G');
    const health::Spot gap = health.Gaps().Entries()[0].at;
    const int r = window::kHealthMarkRadius;
    const CPoint g(static_cast<int>(gap.xPx), static_cast<int>(gap.yPx));
    const struct {
        const char* name;
        CPoint at;
        std::uint32_t colour;
    } marks[] = {
        {"the gap's centre", g, 0x00FFFF},
        {"the gap's upper left arm", CPoint(g.x - r + 1, g.y - r + 1), 0x00FFFF},
        {"the gap's lower left arm", CPoint(g.x - r + 1, g.y + r - 1), 0x00FFFF},
        {"the blip's centre", CPoint(800, 200), 0xFF8000},
        {"the blip's corner", CPoint(800 - r + 2, 200 - r + 2), 0xFF8000},
    };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.name);
        EXPECT_EQ(w.Pixel(mark.at.x, mark.at.y), mark.colour);
    }
}

// G again, Escape, a click and a tap each hide it, and the screen is what it
// was before it showed: the pattern, each stroke in its mode and colour, the
// labels and the readout, redrawn from the session's samples. The click or
// tap that hides it draws nothing, and Escape clears nothing.
TEST_F(Coverage, HidingItRestoresTheStrokesPixelForPixel)
{
    DrawSome();
    const std::vector<std::uint32_t> before = Snapshot();
    const std::size_t strokes = w.dlg.GetSession().Strokes().size();
    const struct {
        const char* name;
        std::vector<MSG> hide;
    } ways[] = {
        {"G", {MSG{WM_KEYDOWN, 'G', 0, {}}}},
        {"Escape", {MSG{WM_KEYDOWN, VK_ESCAPE, 0, {}}}},
        {"a click", {MSG{WM_LBUTTONDOWN, MK_LBUTTON, 0, {450, 450}}, MSG{WM_LBUTTONUP, 0, 0, {450, 450}}}},
        {"a tap, lifting 80 ms after it landed",
         [] {
             CONTACT c;
             c.id = 9;
             c.device = 7;
             c.pt = CPoint(450, 450);
             c.time = 5000;
             c.primary = true;
             std::vector<MSG> tap = ContactMessages(WM_CONTACTDOWN, c);
             c.time += 80;
             for (const MSG& m : ContactMessages(WM_CONTACTUP, c)) {
                 tap.push_back(m);
             }
             return tap;
         }()},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Key('G');
        ASSERT_TRUE(w.State().CoverageShown());
        EXPECT_NE(Snapshot(), before);
        for (const MSG& msg : way.hide) {
            w.dlg.PumpMessage(msg);
        }
        w.Settle();
        EXPECT_FALSE(w.State().CoverageShown());
        EXPECT_TRUE(Shows(before));
        EXPECT_EQ(w.dlg.GetSession().Strokes().size(), strokes);
        EXPECT_FALSE(w.dlg.IsEnded());
    }
}

// A blip while the view shows is measured and marked at once, the view
// staying; a tap, a contact that moves and a second finger each hide it, as
// a touch does, and draw nothing. The blips are the session's strokes too,
// drawn with the others when the view hides.
TEST_F(Coverage, ABlipWhileItShowsIsMarkedAtOnceAndATouchHidesIt)
{
    const int r = window::kHealthMarkRadius;
    Key('G');
    Contact(WM_CONTACTDOWN, 1, {800, 200}, 2000, true);
    Contact(WM_CONTACTUP, 1, {800, 200}, 2020, true);
    Contact(WM_CONTACTDOWN, 2, {300, 600}, 2100, false);
    Contact(WM_CONTACTUP, 2, {300, 600}, 2105, false);
    w.Settle();
    EXPECT_TRUE(w.State().CoverageShown());
    EXPECT_EQ(w.dlg.GetHealth().Blips().Count(), 2u);
    EXPECT_EQ(w.dlg.GetSession().Strokes().size(), 2u);
    for (const CPoint at : {CPoint(800, 200), CPoint(300, 600), CPoint(300 - r + 2, 600 - r + 2)}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        EXPECT_EQ(w.Pixel(at.x, at.y), 0xFF8000u) << "an orange square, while the view shows";
    }
    Key('G');
    EXPECT_NE(w.Pixel(800 - r + 2, 200 - r + 2), 0xFF8000u) << "hidden, a blip is drawn as any stroke";

    const struct {
        const char* name;
        std::vector<std::pair<UINT, CPoint>> touch;  // of contact 3, 10 ms apart; contact 4 lands with the second
    } touches[] = {
        {"lifting 21 ms after it landed", {{WM_CONTACTDOWN, {500, 300}}, {WM_CONTACTUP, {500, 300}}}},
        {"moving", {{WM_CONTACTDOWN, {500, 300}}, {WM_CONTACTUPDATE, {520, 300}}, {WM_CONTACTUP, {540, 300}}}},
        {"lifting elsewhere", {{WM_CONTACTDOWN, {500, 300}}, {WM_CONTACTUP, {505, 300}}}},
        {"with a second finger", {{WM_CONTACTDOWN, {500, 300}}, {WM_CONTACTDOWN, {600, 300}}}},
    };
    std::uint32_t t = 3000;
    for (const auto& touch : touches) {
        SCOPED_TRACE(touch.name);
        Key('G');
        ASSERT_TRUE(w.State().CoverageShown());
        for (std::size_t i = 0; i < touch.touch.size(); ++i) {
            const bool second = touch.touch[i].first == WM_CONTACTDOWN && i > 0;
            Contact(touch.touch[i].first, second ? 4 : 3, touch.touch[i].second,
                    t + (i == 0 ? 0 : 11 + 10 * static_cast<std::uint32_t>(i)), !second);
        }
        if (touch.touch.back().first == WM_CONTACTDOWN) {
            Contact(WM_CONTACTUP, 3, {500, 300}, t + 50, true);
            Contact(WM_CONTACTUP, 4, {600, 300}, t + 60, false);
        }
        t += 1000;
        w.Settle();
        EXPECT_FALSE(w.State().CoverageShown());
        EXPECT_EQ(w.dlg.GetHealth().Blips().Count(), 2u);
        const std::size_t strokes = touch.touch.back().first == WM_CONTACTDOWN ? 3u : 2u;
        EXPECT_EQ(w.dlg.GetSession().Strokes().size(), strokes) << "only a second finger draws";
    }
}

// Between strokes only: G during a stroke does nothing, and the stroke goes
// on to its end as it would have.
TEST_F(Coverage, GDuringAStrokeLeavesTheStrokeToGoOn)
{
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {100, 400});
    w.Send(WM_MOUSEMOVE, MK_LBUTTON, {200, 400});
    Key('G');
    EXPECT_FALSE(w.State().CoverageShown());
    w.Send(WM_MOUSEMOVE, MK_LBUTTON, {300, 400});
    w.Send(WM_LBUTTONUP, 0, {300, 400});
    w.Settle();
    EXPECT_EQ(w.Pixel(250, 400), 0xFFFFFFu) << "the trace went on";
    ASSERT_EQ(w.dlg.GetSession().Strokes().size(), 1u);
    EXPECT_EQ(w.dlg.GetSession().Strokes()[0].samples.size(), 4u);
    Key('G');
    EXPECT_TRUE(w.State().CoverageShown());
}

// The menu's Coverage shows and hides it as G does.
TEST_F(Coverage, TheMenusItemShowsAndHidesIt)
{
    Drag({{100, 400}, {600, 400}});
    w.Settle();
    const std::vector<std::uint32_t> before = Snapshot();
    w.Send(WM_COMMAND, ID_COVERAGE);
    w.Settle();
    EXPECT_TRUE(w.State().CoverageShown());
    w.Send(WM_COMMAND, ID_COVERAGE);
    w.Settle();
    EXPECT_TRUE(Shows(before));
}

// A stroke past the session's sample cap keeps only part of its samples, so
// it cannot be redrawn whole: the view says so in one line of text, white on
// the field, across the screen's middle an eighth of the way down.
TEST_F(Coverage, SamplesPastTheCapAreOneLineInTheView)
{
    const auto textPixels = [&] {
        int white = 0;
        for (int y = H / 8; y < H / 8 + 12; ++y) {
            for (int x = W / 4; x < 3 * W / 4; ++x) {
                white += w.Pixel(x, y) == 0xFFFFFF ? 1 : 0;
            }
        }
        return white;
    };
    Key('G');
    const int without = textPixels();
    Key('G');
    measure::Session& session = w.State().Session();
    const measure::ContactKey mouse{0, 0};
    session.Down(mouse, true, "mouse", measure::Sample{10, 700, 0});
    for (std::size_t i = 1; i <= measure::kKeptSampleCap + 10; ++i) {
        session.Move(mouse, measure::Sample{static_cast<float>(10 + i % 900), 700, static_cast<double>(i)});
    }
    session.Up(mouse, measure::Sample{10, 700, 1e7});
    ASSERT_GT(session.SamplesDropped(), 0u);
    Key('G');
    EXPECT_GT(textPixels(), without + 50);
}

// The cap's line is the operator's language, from the shipped files, with the
// count in its place; a file without the line gives the English.
TEST(CoverageCapLine, IsInTheLanguageOfTheFileWithTheCountInItsPlace)
{
    const std::string lang = TOUCHTEST_SOURCE_DIR "/resources/lang/";
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"english.ini", "1234 samples past the session's cap: their strokes are not redrawn"},
        {"german.ini", "1234 Messpunkte über der Grenze der Sitzung: ihre Striche werden nicht neu gezeichnet"},
        {"no-such-file.ini", "1234 samples past the session's cap: their strokes are not redrawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(window::CapLine(lang + c.file, 1234), c.line);
    }
    for (const char* file : {"arabic.ini", "chs.ini", "cht.ini", "french.ini", "japanese.ini", "korean.ini",
                             "russian.ini", "spanish.ini"}) {
        SCOPED_TRACE(file);
        const std::string line = window::CapLine(lang + file, 1234);
        EXPECT_NE(line.find("1234"), std::string::npos) << line;
        EXPECT_EQ(line.find("samples"), std::string::npos) << line;
    }
}
