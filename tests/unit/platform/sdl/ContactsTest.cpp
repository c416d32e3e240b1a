// The contact translation: SDL finger events in, the program's messages out,
// with no window and no clock but the events' own times.
#include "platform/sdl/Contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Events.h"

using platform::sdl::ContactTracker;
using platform::sdl::FingerPixels;
using platform::sdl::FingerScale;
using platform::sdl::WindowFrame;

namespace {

constexpr int W = 800, H = 600;
// The one device for which the Script answers what SDL has down; about others it says that SDL
// cannot tell.
constexpr SDL_TouchID kPanel = 7;

// The origin is away from (0, 0) so that client and screen pixels cannot be confused: a finger at
// 400,300 opens the context menu at 1400,320, while the contact and mouse messages stay at
// 400,300.
WindowFrame Frame()
{
    WindowFrame frame;
    frame.width = W;
    frame.height = H;
    frame.origin = CPoint(1000, 20);
    frame.scale = FingerScale::kSize;
    return frame;
}

// One message in a line: what it is, which contact, where.
std::string Describe(const MSG& m)
{
    // The primary mark is written for down and stuck alone, so the other lines say nothing of the
    // role. A message not listed is given by number and so makes the comparison fail visibly.
    std::ostringstream s;
    switch (m.message) {
    case WM_CONTACTDOWN: s << "down " << m.contact.id << (m.contact.primary ? " primary" : ""); break;
    case WM_CONTACTUPDATE: s << "update " << m.contact.id; break;
    case WM_CONTACTUP: s << "up " << m.contact.id; break;
    case WM_CONTACTCANCEL: s << "cancel " << m.contact.id; break;
    case WM_CONTACTSTUCK: s << "stuck " << m.contact.id << (m.contact.primary ? " primary" : ""); break;
    case WM_LBUTTONDOWN: s << "LBUTTONDOWN"; break;
    case WM_LBUTTONDBLCLK: s << "LBUTTONDBLCLK"; break;
    case WM_MOUSEMOVE: s << "MOUSEMOVE"; break;
    case WM_LBUTTONUP: s << "LBUTTONUP"; break;
    case WM_CANCELMODE: s << "CANCELMODE"; break;
    case WM_CONTEXTMENU: s << "CONTEXTMENU"; break;
    default: s << "message " << m.message; break;
    }
    s << " " << m.pt.x << "," << m.pt.y;
    return s.str();
}

// Drives a tracker with a script, one step a line:
//   down ID X Y / move ID X Y / up ID X Y   a finger event at pixel (X, Y), 10 ms after the last
//   wait MS                                 time passes
//   sdl ID...                               SDL now has these fingers down on the panel ("sdl" alone: none)
//   sdl ?                                   SDL cannot say
//   stuck                                   the contacts due to be stuck now are
//   stuck after MS                          contacts are stuck after MS without an event
//   cancel                                  the window system cancelled every touch
class Script {
public:
    // The answer is taken from m_sdlDown at the moment the tracker asks, so an "sdl" step counts
    // from the next question on. The lambda keeps this, so a Script must not be copied or moved.
    Script() : m_tracker([this](SDL_TouchID device) { return device == kPanel ? m_sdlDown : std::nullopt; }) {}

    // The tracker, the clock and SDL's answer live on between calls, so a second Run continues
    // where the first stopped and returns just its own messages.
    std::vector<std::string> Run(const std::vector<std::string>& steps)
    {
        std::vector<std::string> seen;
        for (const std::string& step : steps) {
            std::deque<MSG> out;
            Step(step, out);
            for (const MSG& m : out) {
                seen.push_back(Describe(m));
            }
        }
        return seen;
    }
    void Step(const std::string& step, std::deque<MSG>& out)
    {
        std::istringstream in(step);
        std::string verb;
        in >> verb;
        if (verb == "wait") {
            Uint32 ms = 0;
            in >> ms;
            // Waiting moves the clock and nothing more. Nothing becomes stuck by itself; a "stuck"
            // step has to follow.
            m_now += ms;
        } else if (verb == "stuck") {
            Uint32 ms = 0;
            // With "stuck after 2000" this reads "after" into verb and then the number. With
            // "stuck" alone the extraction fails, and the contacts due at the present time are
            // fired.
            if (in >> verb >> ms) {
                m_tracker.SetStuckAfter(ms);
            } else {
                m_tracker.FireStuckIfDue(m_now, out);
            }
        } else if (verb == "cancel") {
            m_tracker.CancelAll(out);
        } else if (verb == "sdl") {
            std::string word;
            std::vector<SDL_FingerID> ids;
            bool unknown = false;
            while (in >> word) {
                unknown = unknown || word == "?";
                // The 0 for "?" is a mere filler: the list is discarded below once unknown is set.
                ids.push_back(word == "?" ? 0 : std::stoll(word));
            }
            // An empty list and no list differ. "sdl" alone says that no finger is down, so
            // contacts can be found lost; "sdl ?" gives no answer, and the contacts stay.
            m_sdlDown = unknown ? std::nullopt : std::optional(ids);
        } else {
            SDL_FingerID id = 0;
            float x = 0, y = 0;
            in >> id >> x >> y;
            const Uint32 type = verb == "down" ? SDL_FINGERDOWN : verb == "move" ? SDL_FINGERMOTION : SDL_FINGERUP;
            // The clock moves before the event is stamped, so two finger steps in a row lie 10 ms
            // apart. The tests that compute due times count on this.
            m_now += 10;
            // The middle of pixel (x, y), as a native surface reports it.
            Feed(type, id, (x + 0.5f) / W, (y + 0.5f) / H, out);
        }
    }
    // Takes window fractions directly, so a test can pass values no pixel gives, such as NaN. The
    // event is stamped with the present time and the clock stays put. Pixel 100 of 800 comes in
    // from Step as 100.5 / 800 = 0.125625.
    void Feed(Uint32 type, SDL_FingerID id, float fx, float fy, std::deque<MSG>& out, WPARAM modifiers = 0)
    {
        SDL_Event e = testing_support::FingerEvent(type, id, fx, fy, kPanel);
        e.tfinger.timestamp = m_now;
        m_tracker.Translate(e.tfinger, m_frame, modifiers, out);
    }

    ContactTracker m_tracker;
    // Used at each translation, so a test may change it between steps, as the double tap test does
    // with pixelsPerMm.
    WindowFrame m_frame = Frame();
    // Well above zero, so that unsigned expectations such as m_now - 5010 do not wrap.
    Uint32 m_now = 100000;
    std::optional<std::vector<SDL_FingerID>> m_sdlDown;  // SDL cannot say, as for pushed events
};

// The expected lines are those of all steps in one list; which step produced which is not
// recorded.
struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> expected;
};

}  // namespace

TEST(Contacts, FingerSequencesBecomeTheseMessages)
{
    const Case cases[] = {
        {"one finger draws as the mouse; a move within its pixel is no mouse move",
         {"down 1 100 100", "move 1 110 100", "move 1 110 100", "up 1 120 100"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "update 1 110,100", "MOUSEMOVE 110,100", "update 1 110,100",
          "up 1 120,100", "LBUTTONUP 120,100"}},
        {"a second finger during a stroke neither ends, moves nor bends it",
         {"down 1 100 100", "down 2 300 300", "move 1 110 100", "move 2 320 300", "up 2 330 300", "move 1 120 100",
          "up 1 130 100"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "down 2 300,300", "update 1 110,100", "MOUSEMOVE 110,100",
          "update 2 320,300", "up 2 330,300", "update 1 120,100", "MOUSEMOVE 120,100", "up 1 130,100",
          "LBUTTONUP 130,100"}},
        {"the primary lifts first while another stays and a third lands: none is primary until all are up",
         {"down 1 100 100", "down 2 200 200", "up 1 100 100", "down 3 300 300", "move 3 310 300", "up 2 200 200",
          "up 3 310 300", "wait 600", "down 4 400 400"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "down 2 200,200", "up 1 100,100", "LBUTTONUP 100,100",
          "down 3 300,300", "update 3 310,300", "up 2 200,200", "up 3 310,300", "down 4 primary 400,400",
          "LBUTTONDOWN 400,400"}},
        {"an id used again right after its up is a new contact",
         {"down 1 100 100", "up 1 100 100", "wait 600", "down 1 500 500", "up 1 500 500"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "up 1 100,100", "LBUTTONUP 100,100",
          "down 1 primary 500,500", "LBUTTONDOWN 500,500", "up 1 500,500", "LBUTTONUP 500,500"}},
        {"an up or a move of a contact never seen is nothing",
         {"up 9 100 100", "move 9 100 100", "down 1 200 200"},
         {"down 1 primary 200,200", "LBUTTONDOWN 200,200"}},
        {"a cancel as SDL shows one natively, not at all: the id's next down cancels the old contact",
         {"down 1 100 100", "move 1 120 100", "down 1 400 300"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "update 1 120,100", "MOUSEMOVE 120,100", "cancel 1 120,100",
          "CANCELMODE 120,100", "down 1 primary 400,300", "LBUTTONDOWN 400,300"}},
        {"a contact that never lifts ends once SDL has no such finger down",
         {"down 1 100 100", "move 1 120 100", "sdl 2", "down 2 400 300"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "update 1 120,100", "MOUSEMOVE 120,100", "cancel 1 120,100",
          "CANCELMODE 120,100", "down 2 primary 400,300", "LBUTTONDOWN 400,300"}},
        {"a lost second contact ends at the first's up, and the next touch is primary",
         {"down 1 100 100", "down 2 300 300", "sdl", "up 1 100 100", "wait 600", "down 3 500 500"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "down 2 300,300", "cancel 2 300,300", "up 1 100,100",
          "LBUTTONUP 100,100", "down 3 primary 500,500", "LBUTTONDOWN 500,500"}},
        {"while SDL cannot say, a contact down stays down",
         {"down 1 100 100", "sdl ?", "down 2 400 300"},
         {"down 1 primary 100,100", "LBUTTONDOWN 100,100", "down 2 400,300"}},
        {"contacts that land outside the window are not the window's",
         {"down 1 -5 100", "down 2 100 600", "down 3 800 100", "move 1 100 100", "up 1 100 100", "down 4 200 200"},
         {"down 4 primary 200,200", "LBUTTONDOWN 200,200"}},
        {"a contact that lands inside and leaves stays its own",
         {"down 1 790 100", "move 1 850 -20", "up 1 900 -40"},
         {"down 1 primary 790,100", "LBUTTONDOWN 790,100", "update 1 850,-20", "MOUSEMOVE 850,-20", "up 1 900,-40",
          "LBUTTONUP 900,-40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tracker for each case: a contact or a tap left over would change who is primary,
        // or turn a press into a double click.
        Script script;
        EXPECT_EQ(script.Run(c.steps), c.expected);
    }
}

TEST(Contacts, TwentyFingersAtOnceAndMoreThanAnyPanelHas)
{
    // The second count goes past the limit: the five fingers too many must yield no messages at
    // all, neither for their down nor for their move or up.
    for (const int fingers : {20, static_cast<int>(platform::kMaxContacts) + 5}) {
        SCOPED_TRACE(fingers);
        Script script;
        std::vector<std::string> steps;
        for (int i = 1; i <= fingers; ++i) {
            // Ten pixels apart, fewer than 80 fingers all land inside the 800 pixel window; one
            // landing outside would not be tracked and would upset the counts.
            steps.push_back("down " + std::to_string(i) + " " + std::to_string(10 * i) + " 100");
        }
        for (int i = 1; i <= fingers; ++i) {
            steps.push_back("move " + std::to_string(i) + " " + std::to_string(10 * i) + " 110");
        }
        // Lifting in reverse lets the surplus fingers go first and the primary, finger 1, last.
        for (int i = fingers; i >= 1; --i) {
            steps.push_back("up " + std::to_string(i) + " 0 0");
        }
        const std::vector<std::string> seen = script.Run(steps);
        // Counts the lines that begin with the prefix. The space in "up " keeps "update 1 ..."
        // out, and the one in "down 1 primary" keeps out finger 10.
        const auto count = [&](const std::string& prefix) {
            return std::count_if(seen.begin(), seen.end(),
                                 [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
        };
        const long tracked = std::min<long>(fingers, static_cast<long>(platform::kMaxContacts));
        EXPECT_EQ(count("down "), tracked);
        EXPECT_EQ(count("up "), tracked);
        // However many fingers are down, one is primary, and the mouse messages counted below come
        // from it alone.
        EXPECT_EQ(count("down 1 primary"), 1);
        EXPECT_EQ(count("LBUTTONDOWN"), 1);
        EXPECT_EQ(count("MOUSEMOVE"), 1);
        EXPECT_EQ(count("LBUTTONUP"), 1);
        // The new finger can be primary only if no contact is left over. Waiting 600 ms also puts
        // it beyond the double tap time, so that a plain press is expected.
        EXPECT_EQ(script.Run({"wait 600", "down 99 400 400"}),
                  (std::vector<std::string>{"down 99 primary 400,400", "LBUTTONDOWN 400,400"}))
            << "nothing stays stuck";
    }
}

TEST(Contacts, MessagesCarryTheContactDeviceTimeAndModifiers)
{
    Script script;
    std::deque<MSG> out;
    script.Feed(SDL_FINGERDOWN, 42, 0.5f, 0.5f, out, MK_SHIFT);
    // A primary's down gives two messages, the contact's first and the mouse's second; out[1]
    // below relies on that order.
    ASSERT_EQ(out.size(), 2u);
    for (const MSG& m : out) {
        EXPECT_EQ(m.contact.id, 42);
        EXPECT_EQ(m.contact.device, kPanel);
        EXPECT_EQ(m.contact.time, script.m_now);
        // Half of 800 by 600, in client pixels: the frame's origin is not added.
        EXPECT_EQ(m.contact.pt, CPoint(400, 300));
        EXPECT_TRUE(m.contact.primary);
        EXPECT_TRUE(m.touch);
    }
    // The modifiers handed to Translate are joined to the button flag.
    EXPECT_EQ(out[1].wParam, MK_LBUTTON | MK_SHIFT) << "a touch with Shift held draws nothing, as a click does";
    out.clear();
    // The mouse posing as a finger, and positions that are no numbers, are nothing.
    const SDL_Event mouse = testing_support::FingerEvent(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    script.m_tracker.Translate(mouse.tfinger, script.m_frame, 0, out);
    script.Feed(SDL_FINGERDOWN, 43, std::numeric_limits<float>::quiet_NaN(), 0.5f, out);
    // Contact 42 is still down, so a move of it would normally be passed on; its position is the
    // sole reason for dropping this one.
    script.Feed(SDL_FINGERMOTION, 42, 0.5f, std::numeric_limits<float>::infinity(), out);
    EXPECT_TRUE(out.empty());
}

TEST(Contacts, PressAndHoldOpensTheMenuUnderTheFinger)
{
    Script script;
    ASSERT_EQ(script.Run({"down 1 400 300", "move 1 410 290"}).size(), 4u);  // 10 pixels each way is still
    // The move came 10 ms after the landing. The hold is counted from the landing, and a move
    // within the allowed distance does not start it afresh.
    const Uint32 landed = script.m_now - 10;
    ASSERT_EQ(script.m_tracker.HoldDue(), landed + ContactTracker::kHoldTime);
    std::deque<MSG> out;
    // One millisecond early must give nothing and must not use the hold up, as the next call still
    // has to fire it.
    script.m_tracker.FireHoldIfDue(landed + ContactTracker::kHoldTime - 1, script.m_frame, out);
    EXPECT_TRUE(out.empty());
    script.m_tracker.FireHoldIfDue(landed + ContactTracker::kHoldTime, script.m_frame, out);
    std::vector<std::string> seen;
    for (const MSG& m : out) {
        seen.push_back(Describe(m));
    }
    // The finger was last at 410,290, yet the messages carry the point where it landed. The menu's
    // point is in screen pixels: 400 + 1000 and 300 + 20. The stroke is cancelled before the menu
    // is asked for.
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel 1 400,300", "CANCELMODE 400,300", "CONTEXTMENU 1400,320"}));
    // The finger is still down, but a hold fires once for a contact.
    EXPECT_FALSE(script.m_tracker.HoldDue());
    // The rest of the contact goes to nobody, and it still holds the primary role until it lifts.
    EXPECT_TRUE(script.Run({"move 1 500 300", "down 2 100 100", "up 1 500 300", "up 2 100 100"}) ==
                (std::vector<std::string>{"down 2 100,100", "up 2 100,100"}));
    EXPECT_EQ(script.Run({"wait 600", "down 3 200 200"}),
              (std::vector<std::string>{"down 3 primary 200,200", "LBUTTONDOWN 200,200"}));
}

TEST(Contacts, NoHoldWhenTheFingerMovesLiftsOrIsNotAlone)
{
    // The expected lists stay empty because the messages of the steps are not compared here. In
    // the case where a second finger lifts again, the first is alone once more, but its hold does
    // not come back.
    const Case cases[] = {
        {"moved 11 pixels", {"down 1 400 300", "move 1 411 300"}, {}},
        {"moved 11 pixels up", {"down 1 400 300", "move 1 400 289"}, {}},
        {"lifted", {"down 1 400 300", "up 1 400 300"}, {}},
        {"a second finger", {"down 1 400 300", "down 2 100 100"}, {}},
        {"a second finger that lifted again", {"down 1 400 300", "down 2 100 100", "up 2 100 100"}, {}},
        {"cancelled", {"down 1 400 300", "sdl", "down 2 100 100", "up 2 100 100"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.Run(c.steps);
        EXPECT_FALSE(script.m_tracker.HoldDue());
        std::deque<MSG> out;
        // Called long after the landing although nothing is due: firing must be refused by the
        // tracker itself, not just left out by a caller that looked at HoldDue.
        script.m_tracker.FireHoldIfDue(script.m_now + 5000, script.m_frame, out);
        EXPECT_TRUE(out.empty());
    }
}

// A second tap counts as a double tap within 5 mm and SDL's double-click time of
// the first; at 96 pixels per inch, where the screen's size is unknown, 5 mm is
// 18.9 pixels.
TEST(Contacts, DoubleTapsWithinAFingertipsReach)
{
    // One second tap, placed by its offset from the first at 400,300. The time runs from down to
    // down.
    struct Tap {
        const char* name;
        double pixelsPerMm;
        int dx, dy;
        Uint32 after;  // ms from the first tap's down
        bool isDouble;
    };
    // 96 pixels to the inch of 25.4 mm is about 3.78 pixels to the millimetre. The reach is a
    // straight distance, not one for each axis: 14 and 14 are both below 18.9 but lie 19.8 apart.
    const double k96 = 96.0 / 25.4;
    const Tap taps[] = {
        {"same spot", k96, 0, 0, 200, true},
        {"18 px at 96 dpi", k96, 18, 0, 200, true},
        {"19 px at 96 dpi", k96, 19, 0, 200, false},
        {"diagonal 13,13 at 96 dpi (18.4 px)", k96, 13, -13, 200, true},
        {"diagonal 14,14 at 96 dpi (19.8 px)", k96, -14, 14, 200, false},
        {"50 px at 10 px/mm", 10.0, 0, 50, 200, true},
        {"51 px at 10 px/mm", 10.0, 0, 51, 200, false},
        {"6 px, too late", k96, 6, 0, 520, false},
        {"6 px, just in time", k96, 6, 0, 500, true},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.name);
        Script script;
        script.m_frame.pixelsPerMm = t.pixelsPerMm;
        // The first finger's up and the second's down add 10 ms each, which the wait leaves out:
        // for 500 ms between the downs it waits 480.
        script.Run({"down 1 400 300", "up 1 400 300", "wait " + std::to_string(t.after - 20)});
        const std::vector<std::string> second =
            script.Run({"down 2 " + std::to_string(400 + t.dx) + " " + std::to_string(300 + t.dy)});
        ASSERT_EQ(second.size(), 2u);
        // The second message is the mouse's; cutting it at the space drops the position, which
        // differs from tap to tap.
        EXPECT_EQ(second[1].substr(0, second[1].find(' ')), t.isDouble ? "LBUTTONDBLCLK" : "LBUTTONDOWN");
    }
}

TEST(Contacts, ADoubleTapEndsItsPairAndACancelledTapBeginsNone)
{
    Script script;
    const std::vector<std::string> seen = script.Run(
        {"down 1 400 300", "up 1 400 300", "down 1 400 300", "up 1 400 300", "down 1 400 300", "up 1 400 300"});
    // The six steps lie 10 ms apart on one spot, so time and distance would allow the third tap to
    // pair with the second. It does not, because the second has already ended a pair.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "LBUTTONDBLCLK 400,300"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "LBUTTONDOWN 400,300"), 2) << "the third tap starts afresh";
    // With no finger down according to SDL, the landing of finger 2 cancels finger 1. Finger 3
    // then lands where 1 did and soon enough, but a cancelled contact is no first tap; finger 2's
    // tap is too far away to be one.
    const std::vector<std::string> afterCancel =
        Script().Run({"down 1 400 300", "sdl", "down 2 100 100", "up 2 100 100", "down 3 400 300"});
    EXPECT_EQ(std::count(afterCancel.begin(), afterCancel.end(), "LBUTTONDBLCLK 400,300"), 0);
}

// Every pixel of a row of each width, as each window system reports it, comes
// back as that pixel.
TEST(Contacts, FingerFractionsLandOnThePixelsTheyCameFrom)
{
    for (const int size : {1, 2, 801, 1366, 1920, 3840, 7680}) {
        SCOPED_TRACE(size);
        WindowFrame frame;
        frame.width = size;
        frame.height = 1;
        // Misses are added up and compared once for each width, so a fault gives one failure with
        // a count and not thousands of lines.
        int wrong = 0;
        for (int px = 0; px < size; ++px) {
            // XWayland: whole pixels over (size - 1), SDL's 0.5 for a one-pixel window.
            frame.scale = FingerScale::kSizeLessOne;
            // A width of one would divide by zero, hence the fixed 0.5, which must still come back
            // as pixel 0.
            const float lessOne = size > 1 ? static_cast<float>(px) / static_cast<float>(size - 1) : 0.5f;
            wrong += FingerPixels(lessOne, 0, frame)->x != px;
            // Native Wayland: surface pixels over size, at the pixel's edge and inside it.
            frame.scale = FingerScale::kSize;
            // Wayland gives positions in steps of 1/256 pixel, so these are the edge, the first
            // step, the middle and the last step. At the edge the float may fall a hair below px
            // and must not become the pixel before; at 255/256 it must not become the next.
            for (const double within : {0.0, 1.0 / 256, 0.5, 255.0 / 256}) {
                const auto fraction = static_cast<float>((px + within) / size);
                wrong += FingerPixels(fraction, 0, frame)->x != px;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    WindowFrame frame = Frame();
    EXPECT_FALSE(FingerPixels(std::numeric_limits<float>::quiet_NaN(), 0.5f, frame));
    EXPECT_FALSE(FingerPixels(0.5f, -std::numeric_limits<float>::infinity(), frame));
    // Finite but close to the largest float, so scaling by the width overflows one. Such a
    // position is kept and limited, while NaN and infinity are refused.
    const CPoint far = *FingerPixels(3e38f, -3e38f, frame);
    EXPECT_GT(far.x, 1 << 28);
    EXPECT_LT(far.y, -(1 << 28));
    // Widened before subtracting, so that the check itself cannot overflow. The limits must be
    // tight enough that a span from one extreme to the other fits an int.
    EXPECT_LT(static_cast<long long>(far.x) - far.y, std::numeric_limits<int>::max()) << "differences still fit";
}

// A contact unheard of for the stuck time (30 s, or as set) is stuck: it gives
// up the primary role, a stuck primary's stroke ends, and the next finger to
// land is the primary. A move resets the time and ends being stuck.
TEST(Contacts, AContactUnheardOfForTheStuckTimeIsStuck)
{
    const std::vector<std::string> down1 = {"down 1 primary 400,300", "LBUTTONDOWN 400,300"};
    // A stuck primary ends its stroke with CANCELMODE rather than LBUTTONUP, so the stroke is not
    // finished as if the finger had lifted. A contact without the role gives the stuck line alone.
    const std::vector<std::string> stuck1 = {"stuck 1 primary 400,300", "CANCELMODE 400,300"};
    // Takes the first list by value and appends to the copy, so down1 and stuck1 remain as they
    // are for the other cases.
    const auto Then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Silence is counted for each contact on its own. In the case of another contact, finger 2
    // lands at 20 ms, finger 1 moves at 1030 and the check comes at 2035: finger 2 has been silent
    // for 2015 ms and is stuck at a limit of 2000, finger 1 for 1005 and is not.
    const Case cases[] = {
        {"29.9 s: not yet", {"down 1 400 300", "wait 29900", "stuck"}, down1},
        {"30.1 s: stuck", {"down 1 400 300", "wait 30100", "stuck"}, Then(down1, stuck1)},
        {"stuck once only", {"down 1 400 300", "wait 30100", "stuck", "wait 30100", "stuck"}, Then(down1, stuck1)},
        {"a move resets the time",
         {"down 1 400 300", "wait 20000", "move 1 420 300", "wait 29900", "stuck", "wait 200", "stuck"},
         Then(down1, {"update 1 420,300", "MOUSEMOVE 420,300", "stuck 1 primary 420,300", "CANCELMODE 420,300"})},
        {"--stuck 2",
         {"stuck after 2000", "down 1 400 300", "wait 1900", "stuck", "wait 200", "stuck"},
         Then(down1, stuck1)},
        {"the next finger is the primary, and the stuck one is its own when it moves",
         {"stuck after 2000", "down 1 400 300", "wait 2100", "stuck", "down 2 100 100", "move 1 410 300",
          "up 1 410 300", "up 2 100 100"},
         Then(Then(down1, stuck1), {"down 2 primary 100,100", "LBUTTONDOWN 100,100", "update 1 410,300", "up 1 410,300",
                                    "up 2 100,100", "LBUTTONUP 100,100"})},
        {"moved again, it takes no role back",
         {"stuck after 2000", "down 1 400 300", "wait 2100", "stuck", "move 1 410 300", "down 2 100 100"},
         Then(Then(down1, stuck1), {"update 1 410,300", "down 2 primary 100,100", "LBUTTONDOWN 100,100"})},
        {"another contact stuck: the primary keeps its role",
         {"stuck after 2000", "down 1 400 300", "down 2 100 100", "wait 1000", "move 1 410 300", "wait 1005", "stuck"},
         Then(down1, {"down 2 100,100", "update 1 410,300", "MOUSEMOVE 410,300", "stuck 2 100,100"})},
        {"a cancel ends the stuck too",
         {"stuck after 2000", "down 1 400 300", "wait 2100", "stuck", "cancel"},
         Then(Then(down1, stuck1), {"cancel 1 400,300"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        EXPECT_EQ(script.Run(c.steps), c.expected);
    }
}

// The wake-up is due when the contact heard of longest ago becomes stuck, and
// none while every contact down is stuck; 64 stuck at once are each told.
TEST(Contacts, TheStuckTimeIsDueForTheContactHeardOfLongestAgo)
{
    Script script;
    // With no contact down there is nothing to wake up for.
    EXPECT_FALSE(script.m_tracker.StuckDue());
    script.Run({"down 1 400 300", "down 2 100 100", "wait 5000", "move 1 410 300"});
    // Finger 2 landed at 100020 and the clock stands at 105030 after the move, which makes 5010
    // ms. The move took finger 1 out of first place, though it landed earlier.
    EXPECT_EQ(script.m_tracker.StuckDue(), script.m_now - 5010 + ContactTracker::kDefaultStuckAfter);
    script.Run({"up 2 100 100"});
    // With finger 2 gone, finger 1 counts. It was last heard of at its move, one 10 ms step before
    // the up.
    EXPECT_EQ(script.m_tracker.StuckDue(), script.m_now - 10 + ContactTracker::kDefaultStuckAfter);

    Script full;
    std::vector<std::string> steps;
    for (int id = 1; id <= 64; ++id) {
        // The last of the 64 lands at x = 640, still inside the window.
        steps.push_back("down " + std::to_string(id) + " " + std::to_string(10 * id) + " 200");
    }
    full.Run(steps);
    // Finger 64 has now been silent for exactly the limit and the others longer. All 64 being told
    // therefore shows that reaching the limit is enough.
    full.m_now += ContactTracker::kDefaultStuckAfter;
    std::deque<MSG> out;
    full.m_tracker.FireStuckIfDue(full.m_now, out);
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const MSG& m) { return m.message == WM_CONTACTSTUCK; }), 64);
    // A wake-up for contacts already told would come again and again with nothing to do.
    EXPECT_FALSE(full.m_tracker.StuckDue());
    // The next finger still lands, as the primary, in the place of the first stuck.
    EXPECT_EQ(full.Run({"down 65 700 500"}),
              (std::vector<std::string>{"cancel 1 10,200", "down 65 primary 700,500", "LBUTTONDOWN 700,500"}));
}

// The compositor cancelled every touch: each contact ends as lost, without its
// lift, whatever SDL still has down; the next finger is the first again.
TEST(Contacts, ACancelOfEveryTouchEndsEachContact)
{
    Script script;
    // The "sdl 1 2" step keeps both fingers down in SDL's view, so the contacts end through the
    // cancel and not by being found missing. CANCELMODE follows the primary's cancel alone, as
    // finger 2 had no stroke to end.
    EXPECT_EQ(script.Run({"sdl 1 2", "down 1 400 300", "down 2 100 100", "cancel", "down 3 200 200"}),
              (std::vector<std::string>{"down 1 primary 400,300", "LBUTTONDOWN 400,300", "down 2 100,100",
                                        "cancel 1 400,300", "CANCELMODE 400,300", "cancel 2 100,100",
                                        "down 3 primary 200,200", "LBUTTONDOWN 200,200"}));
}
