// The popup menu's behaviour, fed message sequences directly, and its layout.
#include "platform/PopupMenu.h"

#include <gtest/gtest.h>

#include <vector>

using platform::PopupEnd;
using platform::PopupGeometry;

namespace {

// Five items of 20 pixels in a box at (100, 80), one pixel of frame round them.
const PopupGeometry kGeometry{RECT{100, 80, 200, 80 + 5 * 20 + 2}, 20, 10, platform::WindowFont()};
// The ids 11 to 15 share no value with the indices 0 to 4, so a menu that returned an index in
// place of an id would fail.
const std::vector<platform::MenuItem> kItems{{11, "a"}, {12, "b"}, {13, "c"}, {14, "d"}, {15, "e"}};
// Beyond the box on both axes, which ends at x = 200 and y = 182.
const CPoint kOutside(300, 300);

// The middle of an item, past the one pixel of frame: item 2 gives y = 80 + 1 + 40 + 10 = 131.
CPoint Item(int index)
{
    return CPoint(150, kGeometry.box.top + 1 + index * kGeometry.itemHeight + kGeometry.itemHeight / 2);
}

// A press without a release: the menu is expected to act on the key going down.
MSG Key(WPARAM key)
{
    return MSG{WM_KEYDOWN, key, 0, {}};
}

MSG Message(UINT message)
{
    return MSG{message, 0, 0, {}};
}

MSG Pointer(UINT message, CPoint at, bool touch = false)
{
    return MSG{message, 0, 0, at, touch};
}

// What a menu is fed and the state it must be in afterwards. A chosen of 0 means no item was
// picked and a highlighted of -1 that none is lit; forTouch goes to the menu itself, while each
// message carries its own touch flag.
struct Case {
    const char* name;
    std::vector<MSG> messages;
    PopupEnd end;
    UINT chosen;
    int highlighted;
    bool forTouch = false;
};

// Keys, and the messages that are the window's.
std::vector<Case> KeyCases()
{
    return {
        {"opened, nothing is highlighted", {}, PopupEnd::kOpen, 0, -1},
        {"Down highlights the first item", {Key(VK_DOWN)}, PopupEnd::kOpen, 0, 0},
        {"Up highlights the last item", {Key(VK_UP)}, PopupEnd::kOpen, 0, 4},
        {"Down wraps round after the last",
         {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN)},
         PopupEnd::kOpen,
         0,
         0},
        {"Up wraps round before the first", {Key(VK_DOWN), Key(VK_UP)}, PopupEnd::kOpen, 0, 4},
        {"Enter picks the highlighted item", {Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)}, PopupEnd::kChosen, 12, 1},
        {"Enter with nothing highlighted picks nothing", {Key(VK_RETURN)}, PopupEnd::kOpen, 0, -1},
        {"Escape closes the menu alone", {Key(VK_DOWN), Key(VK_ESCAPE)}, PopupEnd::kCancelled, 0, 0},
        {"other keys do nothing", {Key('C'), Key(VK_LEFT), Key(VK_APPS)}, PopupEnd::kOpen, 0, -1},
        {"closing the window is the window's",
         {Pointer(WM_MOUSEMOVE, Item(1)), Message(WM_CLOSE)},
         PopupEnd::kYielded,
         0,
         1},
        {"so is a display change", {Message(WM_DISPLAYCHANGE)}, PopupEnd::kYielded, 0, -1},
        {"and so is a new size", {Message(WM_SIZE)}, PopupEnd::kYielded, 0, -1},
        {"once closed, nothing changes it",
         {Key(VK_ESCAPE), Key(VK_DOWN), Key(VK_RETURN)},
         PopupEnd::kCancelled,
         0,
         -1},
    };
}

// The mouse's and a finger's presses, releases and moves.
std::vector<Case> PointerCases()
{
    // y = 80 belongs to the box but not to item 0, which starts at 81, so a press here has to
    // count as outside.
    const CPoint frame(150, kGeometry.box.top);  // the frame's top row, above the first item
    return {
        {"a click on an item picks it",
         {Pointer(WM_MOUSEMOVE, Item(2)), Pointer(WM_LBUTTONDOWN, Item(2)), Pointer(WM_LBUTTONUP, Item(2))},
         PopupEnd::kChosen,
         13,
         2},
        {"a release alone on an item picks it", {Pointer(WM_LBUTTONUP, Item(1))}, PopupEnd::kChosen, 12, -1},
        {"a press on one item released on another picks nothing",
         {Pointer(WM_LBUTTONDOWN, Item(0)), Pointer(WM_LBUTTONUP, Item(3))},
         PopupEnd::kOpen,
         0,
         0},
        {"a release after that one picks",
         {Pointer(WM_LBUTTONDOWN, Item(0)), Pointer(WM_LBUTTONUP, Item(3)), Pointer(WM_LBUTTONUP, Item(3))},
         PopupEnd::kChosen,
         14,
         0},
        {"the right button picks as the left does",
         {Pointer(WM_RBUTTONDOWN, Item(4)), Pointer(WM_RBUTTONUP, Item(4))},
         PopupEnd::kChosen,
         15,
         4},
        {"a double click's second press is a press",
         {Pointer(WM_LBUTTONDBLCLK, Item(1)), Pointer(WM_LBUTTONUP, Item(1))},
         PopupEnd::kChosen,
         12,
         1},
        {"a press outside dismisses it, and its release picks nothing",
         {Key(VK_DOWN), Pointer(WM_LBUTTONDOWN, kOutside), Pointer(WM_LBUTTONUP, Item(0))},
         PopupEnd::kPressedOutside,
         0,
         0},
        {"a press on the frame is outside", {Pointer(WM_LBUTTONDOWN, frame)}, PopupEnd::kPressedOutside, 0, -1},
        {"the pointer leaving the items clears the highlight",
         {Pointer(WM_MOUSEMOVE, Item(1)), Pointer(WM_MOUSEMOVE, kOutside)},
         PopupEnd::kOpen,
         0,
         -1},
        {"a finger leaving the items keeps it",
         {Pointer(WM_MOUSEMOVE, Item(1), true), Pointer(WM_MOUSEMOVE, kOutside, true)},
         PopupEnd::kOpen,
         0,
         1,
         true},
        {"a tap on an item picks it",
         {Pointer(WM_LBUTTONDOWN, Item(3), true), Pointer(WM_LBUTTONUP, Item(3), true)},
         PopupEnd::kChosen,
         14,
         3,
         true},
    };
}

}  // namespace

TEST(PopupMenuMessages, Sequences)
{
    std::vector<Case> cases = KeyCases();
    for (Case& c : PointerCases()) {
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new menu for each case, so a highlight or an end cannot carry over into the next.
        platform::PopupMenu menu(kGeometry, kItems, c.forTouch);
        for (const MSG& msg : c.messages) {
            // Messages go on being fed after the menu has ended. That is how the cases with an
            // Escape or an outside press followed by more input show that the first end is final.
            menu.Feed(msg);
        }
        EXPECT_EQ(menu.End(), c.end);
        // Being open is no separate state: it must agree with the end reported, whatever the case.
        EXPECT_EQ(menu.IsOpen(), c.end == PopupEnd::kOpen);
        EXPECT_EQ(menu.Chosen(), c.chosen);
        EXPECT_EQ(menu.Highlighted(), c.highlighted);
    }
}

// Feed's answer is what the menu's loop draws anew on: a change, and only a change.
TEST(PopupMenuMessages, SaysWhenWhatItShowsChanged)
{
    platform::PopupMenu menu(kGeometry, kItems, false);
    EXPECT_TRUE(menu.Feed(Pointer(WM_MOUSEMOVE, Item(1))));
    // Three pixels right and two down from the centre is still inside the 20 pixels of item 1, so
    // the highlight stays and nothing needs drawing.
    EXPECT_FALSE(menu.Feed(Pointer(WM_MOUSEMOVE, CPoint(Item(1).x + 3, Item(1).y + 2))));
    EXPECT_FALSE(menu.Feed(Key('C')));
    EXPECT_FALSE(menu.Feed(Message(WM_PAINT)));
    // From item 1 the highlight moves to item 2, a change. Closing counts as one too, while the
    // key after it finds the menu closed and alters nothing.
    EXPECT_TRUE(menu.Feed(Key(VK_DOWN)));
    EXPECT_TRUE(menu.Feed(Key(VK_ESCAPE)));
    EXPECT_FALSE(menu.Feed(Key(VK_DOWN)));
}

TEST(PopupLayout, LegibleInsideTheWindowAndAFingertipHighByTouch)
{
    for (const RECT client :
         {RECT{0, 0, 640, 480}, RECT{0, 0, 1024, 768}, RECT{0, 0, 3840, 2160}, RECT{0, 0, 200, 90}}) {
        SCOPED_TRACE(::testing::Message() << client.right << " x " << client.bottom);
        // Five pixels from the bottom right corner there is no room for five items, so the layout
        // has to move the box away from the point asked for.
        const CPoint corner(client.right - 5, client.bottom - 5);
        const PopupGeometry mouse = platform::LayOutPopup(client, kItems, CPoint(10, 20), false);
        const PopupGeometry touch = platform::LayOutPopup(client, kItems, corner, true);
        EXPECT_GE(mouse.font.pixelSize, 15.0);
        // Twice the font size, cut to a whole number: 15.0 gives 30.
        EXPECT_EQ(mouse.itemHeight, static_cast<int>(mouse.font.pixelSize * 2));
        // A twelfth of the window's height takes over from 48 above 576 pixels: 768 gives 64 and
        // 2160 gives 180, while 480 would give 40 and so stays at 48.
        EXPECT_GE(touch.itemHeight, std::max(48, client.bottom / 12));
        EXPECT_GE(touch.itemHeight, mouse.itemHeight);
        // In the 200 by 90 window five items of at least 30 pixels cannot fit below y = 20, so the
        // position is not held to the point asked for.
        if (client.bottom >= 480) {
            EXPECT_EQ(mouse.box.left, 10) << "it opens where it was asked to";
            EXPECT_EQ(mouse.box.top, 20);
        }
        // Opened at the corner, it is pushed back inside, as far as it fits.
        EXPECT_LE(touch.box.right, client.right);
        // This holds even at 90 pixels high, where five touch items need at least 240: the box is
        // kept to the window although its items do not all fit.
        EXPECT_LE(touch.box.bottom, client.bottom);
        EXPECT_GE(touch.box.left, 0);
        EXPECT_GE(touch.box.top, 0);
    }
}
