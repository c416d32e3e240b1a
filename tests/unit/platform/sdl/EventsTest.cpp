// The event translation without a window: keys, mouse buttons and their double
// clicks, pointer motion, and the mouse kept from drawing a touch twice.
#include "platform/sdl/Events.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "tests/support/Events.h"

using platform::sdl::EventTranslator;
using platform::sdl::WindowFrame;
using testing_support::ButtonEvent;
using testing_support::FingerEvent;
using testing_support::KeyEvent;
using testing_support::MotionEvent;

namespace {

WindowFrame Frame()
{
    WindowFrame frame;
    frame.width = 800;
    frame.height = 600;
    return frame;
}

// SDL cannot say which fingers are down, as for events pushed by hand.
EventTranslator Translator()
{
    return EventTranslator([](SDL_TouchID) { return std::optional<std::vector<SDL_FingerID>>(); });
}

std::deque<MSG> Translate(EventTranslator& t, const SDL_Event& e)
{
    std::deque<MSG> out;
    t.Translate(e, Frame(), out);
    return out;
}

}  // namespace

TEST(Events, KeysBecomeVirtualKeys)
{
    struct Case {
        SDL_Keycode sym;
        WPARAM vk;  // 0: no message
    };
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_c, 'C'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, 0x70},
        {SDLK_F10, VK_F10},
        {SDLK_F12, 0x7B},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_TAB, VK_TAB},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_APPLICATION, VK_APPS},
        {SDLK_MENU, VK_APPS},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_F13, 0},
        {SDLK_HOME, 0},
        {SDLK_KP_5, 0},
    };
    EventTranslator t = Translator();
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        const std::deque<MSG> out = Translate(t, KeyEvent(c.sym));
        if (c.vk == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(out[0].wParam, c.vk);
    }
    // The repeat count is 1, the scan code sits in bits 16-23 and a repeat sets bit 30.
    EXPECT_EQ(Translate(t, KeyEvent(SDLK_c, SDL_SCANCODE_C))[0].lParam, 1 | (SDL_SCANCODE_C << 16));
    EXPECT_EQ(Translate(t, KeyEvent(SDLK_c, SDL_SCANCODE_C, true))[0].lParam, 1 | (SDL_SCANCODE_C << 16) | (1 << 30));
    SDL_Event up = KeyEvent(SDLK_ESCAPE);
    up.type = SDL_KEYUP;
    EXPECT_EQ(Translate(t, up)[0].message, static_cast<UINT>(WM_KEYUP));
}

TEST(Events, ButtonsCarryWhatIsHeld)
{
    struct Step {
        SDL_Event event;
        UINT message;  // 0: none
        WPARAM flags;
    };
    const Step steps[] = {
        {ButtonEvent(true, SDL_BUTTON_LEFT, 10, 20), WM_LBUTTONDOWN, MK_LBUTTON},
        {MotionEvent(12, 20, SDL_BUTTON_LMASK), WM_MOUSEMOVE, MK_LBUTTON},
        {ButtonEvent(true, SDL_BUTTON_RIGHT, 12, 20), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {ButtonEvent(true, SDL_BUTTON_MIDDLE, 12, 20), 0, 0},
        {ButtonEvent(false, SDL_BUTTON_RIGHT, 12, 20), WM_RBUTTONUP, MK_LBUTTON | MK_MBUTTON},
        {ButtonEvent(true, SDL_BUTTON_X1, 12, 20), 0, 0},
        {ButtonEvent(false, SDL_BUTTON_LEFT, 14, 20), WM_LBUTTONUP, MK_MBUTTON | MK_XBUTTON1},
        // SDL's mouse made of a touch is no mouse here, and leaves the buttons held as they were.
        {ButtonEvent(true, SDL_BUTTON_LEFT, 30, 30, 1, SDL_TOUCH_MOUSEID), 0, 0},
        {MotionEvent(31, 30, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), 0, 0},
        {ButtonEvent(false, SDL_BUTTON_MIDDLE, 30, 30), 0, 0},
        {ButtonEvent(false, SDL_BUTTON_X1, 30, 30), 0, 0},
        {MotionEvent(40, 40, 0), WM_MOUSEMOVE, 0},
    };
    EventTranslator t = Translator();
    int index = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(index++);
        const std::deque<MSG> out = Translate(t, s.event);
        if (s.message == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, s.message);
        EXPECT_EQ(out[0].wParam, s.flags);
        EXPECT_FALSE(out[0].touch);
    }
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_EQ(Translate(t, ButtonEvent(true, SDL_BUTTON_LEFT, 0, 0))[0].wParam, MK_LBUTTON | MK_SHIFT);
    SDL_SetModState(KMOD_RCTRL);
    EXPECT_EQ(Translate(t, ButtonEvent(false, SDL_BUTTON_LEFT, 0, 0))[0].wParam, MK_CONTROL);
    SDL_SetModState(KMOD_NONE);
}

// SDL calls a second press within its double-click time and 32 pixels a double
// click; here it is one only inside the 4 x 4 pixel rectangle centred on the
// first press: 2 pixels before it to 1 after, each way.
TEST(Events, ADoubleClickIsASecondPressWithinFourByFourPixels)
{
    struct Case {
        int dx, dy;
        Uint8 clicks;  // as SDL counts the second press
        bool isDouble;
    };
    const Case cases[] =
        {
            {0, 0, 2, true},  {1, 1, 2, true},   {-2, -2, 2, true}, {1, -2, 2, true},
            {2, 0, 2, false}, {0, 2, 2, false},  {-3, 0, 2, false}, {0, -3, 2, false},
            {6, 0, 2, false}, {31, 0, 2, false}, {0, 0, 1, false},  // SDL's time ran out
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " clicks " << int(c.clicks));
        EventTranslator t = Translator();
        Translate(t, ButtonEvent(true, SDL_BUTTON_LEFT, 100, 100));
        Translate(t, ButtonEvent(false, SDL_BUTTON_LEFT, 100, 100));
        const std::deque<MSG> out = Translate(t, ButtonEvent(true, SDL_BUTTON_LEFT, 100 + c.dx, 100 + c.dy, c.clicks));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, c.isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        EXPECT_EQ(out[0].pt, CPoint(100 + c.dx, 100 + c.dy));
    }
}

TEST(Events, APressAfterADoubleClickOrAMissBeginsANewPair)
{
    struct Press {
        int x;
        Uint8 clicks;
        UINT expected;
    };
    // SDL keeps counting while presses stay within its 32 pixels.
    const Press presses[] = {
        {100, 1, WM_LBUTTONDOWN},   {100, 2, WM_LBUTTONDBLCLK}, {100, 3, WM_LBUTTONDOWN},
        {101, 4, WM_LBUTTONDBLCLK}, {106, 5, WM_LBUTTONDOWN},   {106, 6, WM_LBUTTONDBLCLK},
        {110, 7, WM_LBUTTONDOWN},   {116, 8, WM_LBUTTONDOWN},   {115, 9, WM_LBUTTONDBLCLK},
    };
    EventTranslator t = Translator();
    int index = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(Translate(t, ButtonEvent(true, SDL_BUTTON_LEFT, p.x, 50, p.clicks))[0].message, p.expected);
        Translate(t, ButtonEvent(false, SDL_BUTTON_LEFT, p.x, 50));
    }
    // The right button has no double click.
    EXPECT_EQ(Translate(t, ButtonEvent(true, SDL_BUTTON_RIGHT, 115, 50, 2))[0].message,
              static_cast<UINT>(WM_RBUTTONDOWN));
}

// Under XWayland the X pointer follows the first finger and reaches SDL as
// mouse motion of mouse 0: while a contact is down the mouse moves nothing.
TEST(Events, TheMouseDoesNotDrawATouchAgain)
{
    EventTranslator t = Translator();
    const std::deque<MSG> down = Translate(t, FingerEvent(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(down[1].pt, CPoint(200, 150));
    EXPECT_TRUE(down[1].touch);
    EXPECT_TRUE(Translate(t, MotionEvent(210, 150, 0)).empty());
    EXPECT_TRUE(Translate(t, MotionEvent(210, 150, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_EQ(Translate(t, FingerEvent(SDL_FINGERMOTION, 5, 0.25f, 0.5f)).size(), 2u);
    EXPECT_EQ(Translate(t, FingerEvent(SDL_FINGERUP, 5, 0.25f, 0.5f)).size(), 2u);
    EXPECT_EQ(Translate(t, MotionEvent(220, 150, 0)).size(), 1u) << "the mouse moves again once the finger is up";
}

// A contact SDL lost (its up dropped from a full queue, say) ends at the next
// mouse motion, which then moves again.
TEST(Events, ALostContactDoesNotKeepTheMouseStill)
{
    std::optional<std::vector<SDL_FingerID>> sdlDown{{5}};
    EventTranslator t([&](SDL_TouchID) { return sdlDown; });
    ASSERT_EQ(Translate(t, FingerEvent(SDL_FINGERDOWN, 5, 0.25f, 0.25f)).size(), 2u);
    EXPECT_TRUE(Translate(t, MotionEvent(210, 150, 0)).empty());
    sdlDown = std::vector<SDL_FingerID>{};
    const std::deque<MSG> out = Translate(t, MotionEvent(220, 150, 0));
    std::vector<UINT> kinds;
    for (const MSG& m : out) {
        kinds.push_back(m.message);
    }
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_CONTACTCANCEL, WM_CANCELMODE, WM_MOUSEMOVE}));
}
