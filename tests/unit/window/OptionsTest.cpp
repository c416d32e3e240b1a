// The menu commands and the keys, through the real message route.
#include <gtest/gtest.h>

#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"

using namespace testing_support;

namespace {

constexpr int W = 800, H = 600;

class Options : public WindowTest<W, H> {
protected:
    // Presses at (100, 100) and drags to (200, 200) without releasing the button, so the stroke is
    // still being tracked when a test sends its next message.
    void Stroke()
    {
        w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {100, 100});
        w.Send(WM_MOUSEMOVE, MK_LBUTTON, {200, 200});
    }
    ::testing::AssertionResult Bare(int tolerance)
    {
        w.Settle();
        return w.ShowsPattern(W, H, tolerance);
    }
};

}  // namespace

TEST_F(Options, ToleranceCommandsRepaintAndKeepTheFlags)
{
    Stroke();
    w.Send(WM_COMMAND, ID_TOLERANCE_HALF);
    EXPECT_EQ(w.State().Tolerance(), 5);
    EXPECT_TRUE(Bare(5));
    // Only the picture is erased by the tolerance command. The drawn flag stays set, and tracking
    // stays at 1 because Stroke sent no button release.
    EXPECT_EQ(w.State().Drawn(), 1);
    EXPECT_EQ(w.State().Tracking(), 1);
    w.Send(WM_COMMAND, ID_TOLERANCE_ONE);
    EXPECT_TRUE(Bare(10));
}

TEST_F(Options, ClearingByMenuAndKeys)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"Clear", WM_COMMAND, ID_CLEAR},
        {"C", WM_KEYDOWN, 'C'},
        {"input method key", WM_KEYDOWN, VK_PROCESSKEY},
        {"Escape with a drawing", WM_KEYDOWN, VK_ESCAPE},
    };
    // The cases share one window, so each draws a new stroke first; the zeros below then come from
    // this case's message and not from the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stroke();
        w.Send(c.message, c.wParam);
        EXPECT_EQ(w.State().Drawn(), 0);
        EXPECT_EQ(w.State().Tracking(), 0);
        EXPECT_FALSE(w.dlg.IsEnded());
        EXPECT_TRUE(Bare(10));
    }
    w.Send(WM_KEYDOWN, 'X');
    EXPECT_EQ(w.State().Drawn(), 0);
}

TEST_F(Options, EscapeClearsFirstAndThenEndsEvenAfterAToleranceChange)
{
    Stroke();
    w.Send(WM_COMMAND, ID_TOLERANCE_ONE);  // erases the drawing but not the flag
    // The drawn flag survived the tolerance change, so this Escape still counts as one with a
    // drawing and clears. The next finds the flag at 0 and ends the dialog.
    w.Send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(w.dlg.IsEnded());
    w.Send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(w.dlg.IsEnded());
}

TEST_F(Options, ModeCommandsRepaintNothing)
{
    Stroke();
    w.Send(WM_COMMAND, ID_MODE_POINT);
    EXPECT_EQ(w.State().Mode(), MODE_POINT);
    w.Settle();
    // (150, 150) is the midpoint of the diagonal that Stroke draws, so a white pixel there means
    // the mode command did not repaint over it.
    EXPECT_EQ(w.Pixel(150, 150), kWhite) << "the stroke stays";
    w.Send(WM_COMMAND, ID_MODE_LINE);
    EXPECT_EQ(w.State().Mode(), MODE_LINE);
    w.Send(WM_COMMAND, 12345);  // not a menu command
    EXPECT_EQ(w.State().Mode(), MODE_LINE);
}
