// The test window's placement, display changes and ending.
#include <gtest/gtest.h>

#include "resources/AppIcon.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;

// Creates windows on simulated screen layouts and reads back their position, size, flags and
// pixels. A layout is set first, and a window is then created on one of its screens or told of the
// change by WM_DISPLAYCHANGE. The layout is held by the platform layer rather than by a window, so
// the tests that create a bare dialog clear it at their end.
TEST(TestWindow, InitialStateAndPlacementOnItsScreen)
{
    platform::SetScreenLayout({{RECT{0, 0, 1280, 1024}, "left"}, {RECT{-1024, -200, 0, 568}, "far left"}});
    CTouchTestDlg dlg;
    // The index counts from 0, so 1 picks the second screen: 1024 wide from -1024 to 0, and 768
    // high from -200 to 568.
    dlg.SetScreen(1);
    ASSERT_TRUE(dlg.Create());
    TouchTestDlgProbe state{dlg};
    EXPECT_EQ(state.AreaWidth(), 1024);
    EXPECT_EQ(state.AreaHeight(), 768);
    EXPECT_EQ(state.Tolerance(), 10);
    EXPECT_EQ(state.Mode(), 1);
    EXPECT_EQ(state.Drawn(), 0);
    EXPECT_EQ(state.Tracking(), 0);
    EXPECT_EQ(dlg.Native()->Position(), CPoint(-1024, -200));
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client, (RECT{0, 0, 1024, 768}));
    EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)), &resources::AppIcon());
    platform::ClearScreenLayout();
}

TEST(TestWindow, DisplayChangeFollowsTheSameScreenIndex)
{
    TestWindow w(RECT{0, 0, 800, 600});
    w.Settle();
    // Both values differ from a new window's 0 and 10, so a reset on WM_DISPLAYCHANGE would show.
    w.State().Drawn() = 1;
    w.State().Tolerance() = 5;

    // Moved, same size: placed anew, nothing repainted, what was drawn stays.
    w.dlg.DrawingSurface()->Pixels()[0] = kRed;
    platform::SetScreenLayout({{RECT{300, 100, 1100, 700}, "moved"}});
    w.Send(WM_DISPLAYCHANGE);
    w.Settle();
    EXPECT_EQ(w.dlg.Native()->Position(), CPoint(300, 100));
    EXPECT_EQ(w.Pixel(0, 0), kRed);
    EXPECT_EQ(w.State().Drawn(), 1);
    EXPECT_EQ(w.State().Tolerance(), 5);

    // Resized: the framebuffer is new, so all of it is painted for the new size.
    platform::SetScreenLayout({{RECT{0, 0, 640, 480}, "smaller"}});
    w.Send(WM_DISPLAYCHANGE);
    w.Settle();
    EXPECT_EQ(w.State().AreaWidth(), 640);
    EXPECT_EQ(w.State().AreaHeight(), 480);
    // The tolerance of 5 has to outlast the resize, as the pattern is compared for that value.
    EXPECT_TRUE(w.ShowsPattern(640, 480, 5));
}

TEST(TestWindow, EscapeCloseAndDestroyEndTheRun)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{"Escape", WM_KEYDOWN, VK_ESCAPE}, {"close request", WM_CLOSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow w(RECT{0, 0, 320, 240});
        w.Settle();
        // An ordinary key must leave the run going; otherwise the Escape case would prove nothing.
        w.Send(WM_KEYDOWN, 'Q');
        EXPECT_FALSE(w.dlg.IsEnded());
        w.Send(c.message, c.wParam);
        EXPECT_TRUE(w.dlg.IsEnded());
    }
    TestWindow w(RECT{0, 0, 320, 240});
    w.dlg.DestroyWindow();
    EXPECT_TRUE(w.dlg.IsEnded());
    EXPECT_EQ(w.dlg.DrawingSurface(), nullptr);
}

TEST(TestWindow, NoScreenAtAllStillGivesAWindow)
{
    platform::SetScreenLayout({{RECT{0, 0, 0, 0}, "empty"}});
    CTouchTestDlg dlg;
    dlg.SetScreen(5);  // no such screen: the area reads as empty
    ASSERT_TRUE(dlg.Create());
    // Gives the window its idle turn with an area of width 0, which it has to get through.
    dlg.Idle();
    EXPECT_EQ(TouchTestDlgProbe{dlg}.AreaWidth(), 0);
    platform::ClearScreenLayout();
}
