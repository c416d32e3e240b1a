// Strokes through the real message route, checked on the window's pixels and flags.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "platform/Text.h"
#include "platform/text/GlyphCache.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"
#include "window/StrokeRules.h"

using namespace testing_support;

namespace {

// Sends presses, moves and releases to a 1000 by 800 test window, then reads back single pixels,
// the Tracking and Drawn flags, or the whole bare pattern. Colours tell the phases of a stroke
// apart: yellow for the press, white for the trace and red for the release. In line mode each
// point is joined to the one before, so the probed pixels follow from the coordinates sent
// earlier. The quit box test builds its own window for each case, so that an ending cannot carry
// over to the next.
constexpr int W = 1000, H = 800;

class Strokes : public WindowTest<W, H> {
protected:
    void Down(CPoint p, WPARAM flags = MK_LBUTTON) { w.Send(WM_LBUTTONDOWN, flags, p); }
    void Move(CPoint p) { w.Send(WM_MOUSEMOVE, MK_LBUTTON, p); }
    void Up(CPoint p) { w.Send(WM_LBUTTONUP, 0, p); }
    void Tap(CPoint p)
    {
        Down(p);
        Up(p);
    }

    // The 2-pixel cross at p: (x-6..x+5, y-1..y) and (x-1..x, y-6..y+5).
    bool CrossIs(CPoint p, std::uint32_t colour)
    {
        // An even width has no middle pixel, so each arm reaches one pixel further left and up:
        // for p = (100, 100) this arm covers x 94 to 105 and y 99 to 100.
        for (int x = p.x - 6; x <= p.x + 5; ++x) {
            for (int y = p.y - 1; y <= p.y; ++y) {
                if (w.Pixel(x, y) != colour) {
                    return false;
                }
            }
        }
        for (int y = p.y - 6; y <= p.y + 5; ++y) {
            for (int x = p.x - 1; x <= p.x; ++x) {
                if (w.Pixel(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }

    ::testing::AssertionResult Bare(int tolerance = 10) { return w.ShowsPattern(W, H, tolerance); }
};

}  // namespace

TEST_F(Strokes, ALineStrokeDrawsItsMarksAndTrace)
{
    Down({100, 100});
    EXPECT_TRUE(CrossIs({100, 100}, kYellow));
    EXPECT_EQ(w.State().Tracking(), 1);
    EXPECT_EQ(w.State().Drawn(), 1);

    Move({150, 150});
    EXPECT_EQ(w.Pixel(125, 125), kWhite);  // on the trace
    EXPECT_EQ(w.Pixel(124, 125), kWhite);  // which is two pixels wide
    EXPECT_EQ(w.Pixel(95, 99), kYellow);   // the start cross's left arm stays

    Up({200, 150});
    // Halfway from the last move at (150, 150) to the release. The red cross begins at x = 194, so
    // it cannot reach this pixel.
    EXPECT_EQ(w.Pixel(175, 150), kWhite);  // the closing line
    EXPECT_TRUE(CrossIs({200, 150}, kRed));
    EXPECT_EQ(w.State().Tracking(), 0);
    EXPECT_EQ(w.State().Drawn(), 1);
}

TEST_F(Strokes, APressWithModifiersOrAnotherButtonStartsNothing)
{
    for (WPARAM flags :
         {MK_LBUTTON | MK_SHIFT, MK_LBUTTON | MK_CONTROL, MK_LBUTTON | MK_RBUTTON, MK_LBUTTON | MK_MBUTTON}) {
        SCOPED_TRACE(flags);
        Down({300, 300}, flags);
        // The move carries MK_LBUTTON like one in a real drag, so it is the refused press that has
        // to keep it from drawing.
        Move({350, 330});
        Up({360, 340});
        EXPECT_EQ(w.State().Tracking(), 0);
        EXPECT_EQ(w.State().Drawn(), 0);
    }
    EXPECT_TRUE(Bare());
}

TEST_F(Strokes, ADoubleTapEndsWithARedCrossAndNothingAfter)
{
    Tap({300, 300});
    // Windows reports the second press of a quick pair as WM_LBUTTONDBLCLK in place of
    // WM_LBUTTONDOWN. The red cross and the cleared Tracking flag are expected at once, before the
    // release arrives.
    w.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, {320, 310});
    EXPECT_TRUE(CrossIs({320, 310}, kRed));
    EXPECT_EQ(w.State().Tracking(), 0);
    Move({400, 400});
    Up({400, 400});
    // The midpoint of (320, 310) and (400, 400), where a trace would run if the double click had
    // left a stroke open.
    EXPECT_EQ(w.Pixel(360, 355), kGreen) << "no stroke was in progress";
}

TEST_F(Strokes, PointModeDrawsDotsAndSwitchesMidStroke)
{
    Down({100, 100});
    // Sent while the button is down, so the stroke begun with a cross in line mode has to go on
    // with dots.
    w.Send(WM_COMMAND, ID_MODE_POINT);
    Move({150, 120});
    EXPECT_EQ(w.Pixel(150, 120), kWhite);
    EXPECT_EQ(w.Pixel(149, 119), kWhite);
    EXPECT_EQ(w.Pixel(125, 110), kGreen) << "a dot, not a line from the last point";
    Up({170, 130});
    EXPECT_EQ(w.Pixel(170, 130), kRed);
    EXPECT_EQ(w.Pixel(169, 129), kRed);
    EXPECT_EQ(w.Pixel(175, 130), kGreen) << "a dot, not a cross";
    Down({300, 130});
    EXPECT_EQ(w.Pixel(300, 130), kYellow);
    EXPECT_EQ(w.Pixel(295, 130), kGreen);
}

TEST_F(Strokes, TheQuitBoxEndsTheProgramOnlyForATapInside)
{
    struct Case {
        CPoint down, up;
        bool ends;
    };
    // The edges themselves count as outside: a tap at x = left or x = right does nothing, while
    // left + 1 and right - 1 are inside. Press and release must both lie in the box, as the two
    // cases with the point 100 pixels above the centre show.
    const Zone box = QuitBoxZone(W, H);
    const CPoint centre = box.Centre(), above(centre.x, centre.y - 100);
    const int left = static_cast<int>(box.left), top = static_cast<int>(box.top);
    const int right = static_cast<int>(box.right), bottom = static_cast<int>(box.bottom);
    const Case cases[] = {
        {centre, centre, true},
        {{left + 1, top + 1}, {right - 1, bottom - 1}, true},
        {centre, above, false},
        {above, centre, false},
        {{left, centre.y}, {left, centre.y}, false},
        {{right, centre.y}, {right, centre.y}, false},
        {{centre.x, top}, {centre.x, top}, false},
        {{centre.x, bottom}, {centre.x, bottom}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.down.x << ", " << c.down.y << ") to (" << c.up.x << ", " << c.up.y << ")");
        TestWindow t(RECT{0, 0, W, H});
        t.Settle();
        t.Send(WM_LBUTTONDOWN, MK_LBUTTON, c.down);
        t.Send(WM_LBUTTONUP, 0, c.up);
        EXPECT_EQ(t.dlg.IsEnded(), c.ends);
    }
}

TEST_F(Strokes, ATapInTheClearZoneRestoresTheBarePattern)
{
    Down({100, 100});
    Move({400, 300});
    Up({500, 350});
    const CPoint zone = ClearZone(W).Centre();
    Down(zone);
    Move({zone.x + 10, zone.y + 5});
    Up({zone.x + 20, zone.y + 10});
    EXPECT_EQ(w.State().Drawn(), 0);
    EXPECT_EQ(w.State().Tracking(), 0);
    w.Settle();
    EXPECT_TRUE(Bare());
}

TEST_F(Strokes, TheReadoutShowsTheLastPointAndCoversWhatWasBelow)
{
    Down({500, 500});
    // The trace comes back from (123456, 45) to (123, 45), so it runs along y = 44 and 45 through
    // the place of the X readout. The box has to cover that line as well as the longer number.
    Move({123456, 45});
    Move({123, 45});
    // Texts at (48, 39) and (48, 62): white text on an opaque dark green box
    // that hides the lines under it; the trailing spaces wipe the longer value.
    int white = 0, yellow = 0;
    for (int y = 40; y < 54; ++y) {
        for (int x = 48; x < 150; ++x) {
            white += w.Pixel(x, y) == kWhite;
            yellow += w.Pixel(x, y) == kYellow;
        }
    }
    EXPECT_GT(white, 20);
    EXPECT_EQ(yellow, 0);
    for (int y = 40; y < 54; ++y) {
        for (int x = 110; x < 180; ++x) {
            ASSERT_NE(w.Pixel(x, y), kWhite) << "the tail of 123456 is gone at " << x << ", " << y;
        }
    }
    int whiteY = 0;
    for (int y = 63; y < 77; ++y) {
        for (int x = 48; x < 110; ++x) {
            whiteY += w.Pixel(x, y) == kWhite;
        }
    }
    EXPECT_GT(whiteY, 20);
}

// Drawn twice at every move, the readout is named to the text layer as its
// frequent text: in the colours it shows and with every character it can hold,
// or the fast path would silently stop serving it.
TEST_F(Strokes, TheReadoutIsTheTextLayersFrequentText)
{
    const platform::FrequentText& frequent = platform::GetFrequentText();
    EXPECT_EQ(frequent.style.textColour, kWhite);
    EXPECT_EQ(frequent.style.backgroundColour, kGreen);
    EXPECT_TRUE(frequent.style.opaque);
    EXPECT_FALSE(frequent.style.centred);
    EXPECT_TRUE(platform::text::CacheUsable());
    for (const char* label : {"X = ", "Y = "}) {
        for (int value : {INT_MIN, INT_MAX, 0, -1, 9876}) {
            // Built with the fixed length, so the padding is checked against the alphabet too.
            const std::string text(window::FormatReadout(label, value).data(), window::kReadoutLength);
            EXPECT_EQ(text.find_first_not_of(frequent.alphabet), std::string::npos) << text;
        }
    }
}

TEST_F(Strokes, FarAwayPointsAreDrawnClipped)
{
    Down({10, 5});
    // The distance from INT_MIN to INT_MAX does not fit an int, so these points try the arithmetic
    // as well as the clipping. Of the three lines just the first, along y = 4 and 5, crosses the
    // window, and it must still be there at the end.
    Move({INT_MAX, 5});
    Move({INT_MIN, INT_MIN});
    Up({INT_MAX, INT_MIN});
    EXPECT_EQ(w.Pixel(W - 1, 5), kWhite);
    EXPECT_EQ(w.Pixel(500, 4), kWhite);
    EXPECT_EQ(w.State().Tracking(), 0);
}
