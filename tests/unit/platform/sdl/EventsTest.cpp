// The event translation without a window: keys, mouse buttons and their double
// clicks, pointer motion, and the mouse kept from drawing a touch twice.
#include "platform/sdl/Events.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using platform::sdl::EventTranslator;
using platform::sdl::WindowFrame;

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

SDL_Event Key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, bool repeat = false)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 state, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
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
        const std::deque<MSG> out = Translate(t, Key(c.sym));
        if (c.vk == 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(out[0].wParam, c.vk);
    }
    // The repeat count is 1, the scan code sits in bits 16-23 and a repeat sets bit 30.
    EXPECT_EQ(Translate(t, Key(SDLK_c, SDL_SCANCODE_C))[0].lParam, 1 | (SDL_SCANCODE_C << 16));
    EXPECT_EQ(Translate(t, Key(SDLK_c, SDL_SCANCODE_C, true))[0].lParam, 1 | (SDL_SCANCODE_C << 16) | (1 << 30));
    SDL_Event up = Key(SDLK_ESCAPE);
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
        {Button(true, SDL_BUTTON_LEFT, 10, 20), WM_LBUTTONDOWN, MK_LBUTTON},
        {Motion(12, 20, SDL_BUTTON_LMASK), WM_MOUSEMOVE, MK_LBUTTON},
        {Button(true, SDL_BUTTON_RIGHT, 12, 20), WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {Button(true, SDL_BUTTON_MIDDLE, 12, 20), 0, 0},
        {Button(false, SDL_BUTTON_RIGHT, 12, 20), WM_RBUTTONUP, MK_LBUTTON | MK_MBUTTON},
        {Button(true, SDL_BUTTON_X1, 12, 20), 0, 0},
        {Button(false, SDL_BUTTON_LEFT, 14, 20), WM_LBUTTONUP, MK_MBUTTON | MK_XBUTTON1},
        // SDL's mouse made of a touch is no mouse here, and leaves the buttons held as they were.
        {Button(true, SDL_BUTTON_LEFT, 30, 30, 1, SDL_TOUCH_MOUSEID), 0, 0},
        {Motion(31, 30, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), 0, 0},
        {Button(false, SDL_BUTTON_MIDDLE, 30, 30), 0, 0},
        {Button(false, SDL_BUTTON_X1, 30, 30), 0, 0},
        {Motion(40, 40, 0), WM_MOUSEMOVE, 0},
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
    EXPECT_EQ(Translate(t, Button(true, SDL_BUTTON_LEFT, 0, 0))[0].wParam, MK_LBUTTON | MK_SHIFT);
    SDL_SetModState(KMOD_RCTRL);
    EXPECT_EQ(Translate(t, Button(false, SDL_BUTTON_LEFT, 0, 0))[0].wParam, MK_CONTROL);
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
        Translate(t, Button(true, SDL_BUTTON_LEFT, 100, 100));
        Translate(t, Button(false, SDL_BUTTON_LEFT, 100, 100));
        const std::deque<MSG> out = Translate(t, Button(true, SDL_BUTTON_LEFT, 100 + c.dx, 100 + c.dy, c.clicks));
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
        EXPECT_EQ(Translate(t, Button(true, SDL_BUTTON_LEFT, p.x, 50, p.clicks))[0].message, p.expected);
        Translate(t, Button(false, SDL_BUTTON_LEFT, p.x, 50));
    }
    // The right button has no double click.
    EXPECT_EQ(Translate(t, Button(true, SDL_BUTTON_RIGHT, 115, 50, 2))[0].message, static_cast<UINT>(WM_RBUTTONDOWN));
}

// Under XWayland the X pointer follows the first finger and reaches SDL as
// mouse motion of mouse 0: while a contact is down the mouse moves nothing.
TEST(Events, TheMouseDoesNotDrawATouchAgain)
{
    EventTranslator t = Translator();
    const std::deque<MSG> down = Translate(t, Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(down[1].pt, CPoint(200, 150));
    EXPECT_TRUE(down[1].touch);
    EXPECT_TRUE(Translate(t, Motion(210, 150, 0)).empty());
    EXPECT_TRUE(Translate(t, Motion(210, 150, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_EQ(Translate(t, Finger(SDL_FINGERMOTION, 5, 0.25f, 0.5f)).size(), 2u);
    EXPECT_EQ(Translate(t, Finger(SDL_FINGERUP, 5, 0.25f, 0.5f)).size(), 2u);
    EXPECT_EQ(Translate(t, Motion(220, 150, 0)).size(), 1u) << "the mouse moves again once the finger is up";
}

// A contact SDL lost (its up dropped from a full queue, say) ends at the next
// mouse motion, which then moves again.
TEST(Events, ALostContactDoesNotKeepTheMouseStill)
{
    std::optional<std::vector<SDL_FingerID>> sdlDown{{5}};
    EventTranslator t([&](SDL_TouchID) { return sdlDown; });
    ASSERT_EQ(Translate(t, Finger(SDL_FINGERDOWN, 5, 0.25f, 0.25f)).size(), 2u);
    EXPECT_TRUE(Translate(t, Motion(210, 150, 0)).empty());
    sdlDown = std::vector<SDL_FingerID>{};
    const std::deque<MSG> out = Translate(t, Motion(220, 150, 0));
    std::vector<UINT> kinds;
    for (const MSG& m : out) {
        kinds.push_back(m.message);
    }
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_CONTACTCANCEL, WM_CANCELMODE, WM_MOUSEMOVE}));
}
