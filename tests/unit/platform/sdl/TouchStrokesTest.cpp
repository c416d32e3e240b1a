// Touches through SDL's real queue and the whole message route, on the window's
// pixels: the primary contact draws exactly what the same strokes of the mouse
// draw in a second window, and each other contact what its own contact messages
// draw there.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/ContactMessages.h"
#include "tests/support/Events.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/StrokeRules.h"

using namespace testing_support;

namespace {

constexpr int W = 1000, H = 800;

struct Touch {
    Uint32 type;
    SDL_FingerID id;
    int x, y;  // client pixels
};

constexpr Uint32 kDown = SDL_FINGERDOWN, kMove = SDL_FINGERMOTION, kUp = SDL_FINGERUP;

// Two windows: one touched, one clicked.
class Windows {
public:
    Windows() : touched(RECT{0, 0, W, H}), clicked(RECT{0, 0, W, H})
    {
        touched.Settle();
        clicked.Settle();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Pushes the finger events at the middles of their pixels, then runs them all through the window.
    void Run(const std::vector<Touch>& touches)
    {
        for (const Touch& t : touches) {
            PushFinger(0, t.type, (t.x + 0.5f) / W, (t.y + 0.5f) / H, t.id);
        }
        // An event that makes no message also ends a NextMessage: go on while SDL has any.
        MSG msg;
        while (!touched.dlg.IsEnded()) {
            if (touched.dlg.Native()->NextMessage(msg, false)) {
                touched.dlg.PumpMessage(msg);
            } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                break;
            }
        }
        touched.Settle();
    }
    void Mouse(const std::vector<MSG>& messages)
    {
        for (const MSG& m : messages) {
            clicked.dlg.PumpMessage(m);
        }
        clicked.Settle();
    }
    ::testing::AssertionResult SamePixels()
    {
        return PixelsMatch(
            W, H, [&](int x, int y) { return touched.Pixel(x, y); }, [&](int x, int y) { return clicked.Pixel(x, y); });
    }

    TestWindow touched;
    TestWindow clicked;
};

MSG Down(int x, int y)
{
    return MSG{WM_LBUTTONDOWN, MK_LBUTTON, 0, {x, y}, true};
}
MSG Move(int x, int y)
{
    return MSG{WM_MOUSEMOVE, MK_LBUTTON, 0, {x, y}, true};
}
MSG Up(int x, int y)
{
    return MSG{WM_LBUTTONUP, 0, 0, {x, y}, true};
}

// A finger event, and whether it changes the primary contact or another.
enum Role { kPrimary, kOther };
struct Step {
    Role role;
    Uint32 type;
    SDL_FingerID id;
    int x, y;  // client pixels
};

struct Case {
    Case(const char* what, std::vector<Touch> fingers, std::vector<MSG> messages)
        : name(what), touches(std::move(fingers)), mouse(std::move(messages))
    {
    }
    // A case whose second window is sent the contact messages its finger events
    // make: for the primary contact, its contact message and then the mouse
    // message it makes; for any other, its contact message alone.
    Case(const char* what, const std::vector<Step>& steps) : name(what)
    {
        for (const Step& s : steps) {
            touches.push_back({s.type, s.id, s.x, s.y});
            const UINT kind = s.type == kDown ? WM_CONTACTDOWN : s.type == kMove ? WM_CONTACTUPDATE : WM_CONTACTUP;
            for (const MSG& m : ContactMessages(kind, CONTACT{s.id, 1, {s.x, s.y}, 0, s.role == kPrimary})) {
                mouse.push_back(m);
            }
        }
    }

    const char* name;
    std::vector<Touch> touches;
    std::vector<MSG> mouse;  // what the second window is sent in their place
};

// Twenty fingers land in a row and lift in reverse order, the first, the
// primary, last; then one more finger draws a stroke.
Case TwentyFingers()
{
    std::vector<Step> steps;
    for (int id = 1; id <= 20; ++id) {
        steps.push_back({id == 1 ? kPrimary : kOther, kDown, id, 40 * id, 600});
    }
    for (int id = 20; id >= 1; --id) {
        steps.push_back({id == 1 ? kPrimary : kOther, kMove, id, 40 * id, 650});
        steps.push_back({id == 1 ? kPrimary : kOther, kUp, id, 40 * id, 650});
    }
    steps.push_back({kPrimary, kDown, 30, 500, 300});
    steps.push_back({kPrimary, kUp, 30, 560, 300});
    return Case("twenty fingers at once, then a stroke", steps);
}

std::vector<Case> Cases()
{
    return {
        {"one finger",
         {{kDown, 1, 100, 100}, {kMove, 1, 200, 140}, {kMove, 1, 300, 100}, {kUp, 1, 300, 100}},
         {Down(100, 100), Move(200, 140), Move(300, 100), Up(300, 100)}},
        {"a second finger during the stroke",
         {{kPrimary, kDown, 1, 100, 100},
          {kPrimary, kMove, 1, 150, 100},
          {kOther, kDown, 2, 400, 400},
          {kPrimary, kMove, 1, 200, 140},
          {kOther, kMove, 2, 500, 500},
          {kOther, kUp, 2, 500, 500},
          {kPrimary, kMove, 1, 300, 100},
          {kPrimary, kUp, 1, 300, 100}}},
        {"the first lifts while the second stays and a third lands",
         {{kPrimary, kDown, 1, 100, 100},
          {kOther, kDown, 2, 400, 400},
          {kPrimary, kUp, 1, 120, 100},
          {kOther, kDown, 3, 600, 200},
          {kOther, kMove, 3, 700, 200},
          {kOther, kMove, 2, 450, 400},
          {kOther, kUp, 3, 700, 200},
          {kOther, kUp, 2, 450, 400},
          {kPrimary, kDown, 4, 300, 600},
          {kPrimary, kUp, 4, 330, 600}}},
        {"a contact whose id lands again without lifting ends without an end mark",
         {{kDown, 1, 100, 100}, {kMove, 1, 200, 100}, {kDown, 1, 600, 400}, {kUp, 1, 650, 400}},
         {Down(100, 100), Move(200, 100), MSG{WM_CANCELMODE, 0, 0, {}, true}, Down(600, 400), Up(650, 400)}},
        {"a contact landing outside, and an up never seen",
         {{kDown, 1, -30, 100},
          {kMove, 1, 100, 100},
          {kUp, 1, 100, 100},
          {kUp, 8, 50, 50},
          {kDown, 2, 300, 300},
          {kUp, 2, 360, 300}},
         {Down(300, 300), Up(360, 300)}},
        TwentyFingers(),
        {"a quick second tap within a fingertip is a double tap",
         {{kDown, 1, 400, 300}, {kUp, 1, 400, 300}, {kDown, 2, 406, 303}, {kUp, 2, 406, 303}},
         {Down(400, 300), Up(400, 300), MSG{WM_LBUTTONDBLCLK, MK_LBUTTON, 0, {406, 303}, true}, Up(406, 303)}},
    };
}

}  // namespace

TEST(TouchStrokes, ThePrimaryContactDrawsAsTheMouseAndTheOthersAsTheirContactMessages)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Windows windows;  // new for each case, so that no case's tap pairs with the one before
        windows.Run(c.touches);
        windows.Mouse(c.mouse);
        EXPECT_TRUE(windows.SamePixels());
        EXPECT_EQ(windows.touched.State().Tracking(), windows.clicked.State().Tracking());
        EXPECT_EQ(windows.touched.State().Drawn(), windows.clicked.State().Drawn());
    }
}

TEST(TouchStrokes, ACancelledContactReachesNeitherTheClearZoneNorTheQuitBox)
{
    Windows windows;
    TestWindow& touched = windows.touched;
    const auto Run = [&](const std::vector<Touch>& touches) { windows.Run(touches); };
    const CPoint quit(W - 100, H - 100), clear(W - 100, 100);
    ASSERT_TRUE(window::InQuitBox(quit, W, H));
    ASSERT_TRUE(window::InClearZone(clear, W, H));
    Run({{kDown, 1, 200, 200}, {kUp, 1, 300, 200}});
    // Each lands in its zone and is cancelled there by its id landing again elsewhere.
    Run({{kDown, 1, clear.x, clear.y}, {kDown, 1, 500, 500}, {kUp, 1, clear.x, clear.y}});
    Run({{kDown, 1, quit.x, quit.y}, {kDown, 1, 600, 500}, {kUp, 1, quit.x, quit.y}});
    EXPECT_FALSE(touched.dlg.IsEnded());
    EXPECT_EQ(touched.State().Drawn(), 1);
    EXPECT_EQ(touched.Pixel(300, 200), kRed) << "the first stroke's end mark is still there";
    Run({{kDown, 1, clear.x, clear.y}, {kUp, 1, clear.x, clear.y}});
    EXPECT_EQ(touched.State().Drawn(), 0) << "a tap in the clear zone clears";
    EXPECT_TRUE(touched.ShowsPattern(W, H, 10));
    Run({{kDown, 1, quit.x, quit.y}, {kUp, 1, quit.x, quit.y}});
    EXPECT_TRUE(touched.dlg.IsEnded()) << "a tap in the quit box ends the program";
}
