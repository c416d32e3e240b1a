// Touches through SDL's real queue and the whole message route, on the window's
// pixels: the primary contact draws exactly what the same strokes of the mouse
// draw in a second window, and each other contact what its own contact messages
// draw there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The messages a second window is sent in place of finger events.
struct Script {
    // A change of the primary contact: its contact message, then the mouse message it makes.
    Script& Primary(Uint32 type, SDL_FingerID id, int x, int y)
    {
        Other(type, id, x, y).messages.back().contact.primary = true;
        messages.push_back(type == kDown ? Down(x, y) : type == kMove ? Move(x, y) : Up(x, y));
        return *this;
    }
    // A change of any other contact: its contact message alone.
    Script& Other(Uint32 type, SDL_FingerID id, int x, int y)
    {
        const UINT kind = type == kDown ? WM_CONTACTDOWN : type == kMove ? WM_CONTACTUPDATE : WM_CONTACTUP;
        MSG m{kind, 0, 0, {x, y}, true};
        m.contact = CONTACT{id, 1, {x, y}, 0, false};
        messages.push_back(m);
        return *this;
    }
    std::vector<MSG> messages;
};

}  // namespace

TEST(TouchStrokes, ThePrimaryContactDrawsAsTheMouseAndTheOthersAsTheirContactMessages)
{
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        std::vector<MSG> mouse;
    };
    std::vector<Touch> twenty;
    Script twentyScript;
    for (int id = 1; id <= 20; ++id) {
        twenty.push_back({kDown, id, 40 * id, 600});
        if (id == 1) {
            twentyScript.Primary(kDown, id, 40, 600);
        } else {
            twentyScript.Other(kDown, id, 40 * id, 600);
        }
    }
    for (int id = 20; id >= 1; --id) {
        twenty.push_back({kMove, id, 40 * id, 650});  // the first, the primary, moves last
        twenty.push_back({kUp, id, 40 * id, 650});
        if (id == 1) {
            twentyScript.Primary(kMove, id, 40, 650).Primary(kUp, id, 40, 650);
        } else {
            twentyScript.Other(kMove, id, 40 * id, 650).Other(kUp, id, 40 * id, 650);
        }
    }
    twenty.push_back({kDown, 30, 500, 300});
    twenty.push_back({kUp, 30, 560, 300});
    twentyScript.Primary(kDown, 30, 500, 300).Primary(kUp, 30, 560, 300);
    const Case cases[] = {
        {"one finger",
         {{kDown, 1, 100, 100}, {kMove, 1, 200, 140}, {kMove, 1, 300, 100}, {kUp, 1, 300, 100}},
         {Down(100, 100), Move(200, 140), Move(300, 100), Up(300, 100)}},
        {"a second finger during the stroke",
         {{kDown, 1, 100, 100},
          {kMove, 1, 150, 100},
          {kDown, 2, 400, 400},
          {kMove, 1, 200, 140},
          {kMove, 2, 500, 500},
          {kUp, 2, 500, 500},
          {kMove, 1, 300, 100},
          {kUp, 1, 300, 100}},
         Script{}
             .Primary(kDown, 1, 100, 100)
             .Primary(kMove, 1, 150, 100)
             .Other(kDown, 2, 400, 400)
             .Primary(kMove, 1, 200, 140)
             .Other(kMove, 2, 500, 500)
             .Other(kUp, 2, 500, 500)
             .Primary(kMove, 1, 300, 100)
             .Primary(kUp, 1, 300, 100)
             .messages},
        {"the first lifts while the second stays and a third lands",
         {{kDown, 1, 100, 100},
          {kDown, 2, 400, 400},
          {kUp, 1, 120, 100},
          {kDown, 3, 600, 200},
          {kMove, 3, 700, 200},
          {kMove, 2, 450, 400},
          {kUp, 3, 700, 200},
          {kUp, 2, 450, 400},
          {kDown, 4, 300, 600},
          {kUp, 4, 330, 600}},
         Script{}
             .Primary(kDown, 1, 100, 100)
             .Other(kDown, 2, 400, 400)
             .Primary(kUp, 1, 120, 100)
             .Other(kDown, 3, 600, 200)
             .Other(kMove, 3, 700, 200)
             .Other(kMove, 2, 450, 400)
             .Other(kUp, 3, 700, 200)
             .Other(kUp, 2, 450, 400)
             .Primary(kDown, 4, 300, 600)
             .Primary(kUp, 4, 330, 600)
             .messages},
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
        {"twenty fingers at once, then a stroke", twenty, twentyScript.messages},
        {"a quick second tap within a fingertip is a double tap",
         {{kDown, 1, 400, 300}, {kUp, 1, 400, 300}, {kDown, 2, 406, 303}, {kUp, 2, 406, 303}},
         {Down(400, 300), Up(400, 300), MSG{WM_LBUTTONDBLCLK, MK_LBUTTON, 0, {406, 303}, true}, Up(406, 303)}},
    };
    for (const Case& c : cases) {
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
