// The context menu over the test window, driven by keys, pointer and touch
// events pushed into SDL's real queue before it opens.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Menu.h"
#include "platform/PopupMenu.h"
#include "resources/Menus.h"
#include "tests/support/Events.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"

using namespace testing_support;

namespace {

constexpr int W = 800, H = 600;
const CPoint kAt(100, 80);  // where the menu opens, client pixels

class PopupMenu : public WindowTest<W, H> {
protected:
    PopupMenu() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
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
    platform::PopupGeometry Geometry(bool touch)
    {
        return platform::LayOutPopup(RECT{0, 0, W, H}, resources::Menu(IDR_CONTEXTMENU)[0].items, kAt, touch);
    }
    CPoint ItemCentre(int index, bool touch)
    {
        const platform::PopupGeometry g = Geometry(touch);
        return CPoint((g.box.left + g.box.right) / 2, g.box.top + 1 + index * g.itemHeight + g.itemHeight / 2);
    }
    void Open(bool touch = false)
    {
        w.dlg.PumpMessage(MSG{WM_CONTEXTMENU, 0, 0, kAt, touch});  // the window lies at (0, 0)
    }
};

}  // namespace

TEST_F(PopupMenu, KeysPickAnItemAndWhatWasUnderIsPutBack)
{
    w.State().Tolerance() = 5;
    const std::vector<std::uint32_t> before = Snapshot();
    PushKey(SDLK_DOWN);  // the first item
    PushKey(SDLK_DOWN);  // the second, "1%"
    PushKey(SDLK_RETURN);
    Open();
    EXPECT_EQ(Snapshot(), before);
    w.Settle();  // the chosen item arrives as a command
    EXPECT_EQ(w.State().Tolerance(), 10);
}

// The last item is Coverage, which shows between strokes: the tap that draws
// first has lifted.
TEST_F(PopupMenu, UpHighlightsTheLastItem)
{
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 300});
    w.Send(WM_LBUTTONUP, 0, {300, 300});
    PushKey(SDLK_UP);
    PushKey(SDLK_RETURN);
    Open();
    w.Settle();
    EXPECT_TRUE(w.State().CoverageShown()) << "Coverage was chosen";
    EXPECT_FALSE(w.State().Labels()) << "and nothing else";
    EXPECT_EQ(w.State().Drawn(), 1);
}

TEST_F(PopupMenu, EscapeClosesOnlyTheMenu)
{
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 300});
    PushKey(SDLK_ESCAPE);
    Open();
    w.Settle();
    EXPECT_FALSE(w.dlg.IsEnded());
    EXPECT_EQ(w.State().Drawn(), 1);
    PushKey(SDLK_RETURN);  // opened anew, nothing is highlighted: Enter picks nothing
    PushKey(SDLK_ESCAPE);
    Open();
    w.Settle();
    EXPECT_EQ(w.State().Drawn(), 1);
}

TEST_F(PopupMenu, AClickOnAnItemPicksIt)
{
    const CPoint point = ItemCentre(2, false);  // "Point"
    PushMotion(0, point.x, point.y);
    PushButton(0, true, point.x, point.y);
    PushButton(0, false, point.x, point.y);
    Open();
    w.Settle();
    EXPECT_EQ(w.State().Mode(), MODE_POINT);
}

TEST_F(PopupMenu, APressOutsideDismissesItAndItsReleaseGoesNowhere)
{
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 300});
    PushButton(0, true, 600, 500);
    PushButton(0, false, 600, 500);
    Open();
    // The release is still queued; it must not reach the window as the stroke's end.
    MSG msg;
    while (w.dlg.Native()->NextMessage(msg, false)) {
        w.dlg.PumpMessage(msg);
    }
    w.Settle();
    EXPECT_EQ(w.State().Tracking(), 1);
    EXPECT_EQ(w.Pixel(600, 500), kGreen);
    EXPECT_EQ(w.State().Tolerance(), 10);
    EXPECT_EQ(w.State().Mode(), MODE_LINE);
}

TEST_F(PopupMenu, OpenedByTouchItsItemsFitAFingerAndATapPicks)
{
    EXPECT_GE(Geometry(true).itemHeight, 48);
    EXPECT_GT(Geometry(true).itemHeight, Geometry(false).itemHeight);
    const CPoint point = ItemCentre(0, true);                        // "0.5%"
    const float x = (point.x + 0.5f) / W, y = (point.y + 0.5f) / H;  // the middle of that pixel
    PushFinger(0, SDL_FINGERDOWN, x, y);
    PushFinger(0, SDL_FINGERUP, x, y);
    Open(true);
    w.Settle();
    EXPECT_EQ(w.State().Tolerance(), 5);
}

TEST_F(PopupMenu, RightClickAndMenuKeysOpenIt)
{
    struct Case {
        const char* name;
        MSG msg;
    };
    const Case cases[] = {
        {"right button", MSG{WM_RBUTTONUP, 0, 0, {200, 200}}},
        {"Menu key", MSG{WM_KEYDOWN, VK_APPS, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.State().Mode() = MODE_LINE;
        PushKey(SDLK_DOWN);
        PushKey(SDLK_DOWN);
        PushKey(SDLK_DOWN);
        PushKey(SDLK_RETURN);
        w.dlg.PumpMessage(c.msg);
        w.Settle();
        EXPECT_EQ(w.State().Mode(), MODE_POINT);
    }
}
