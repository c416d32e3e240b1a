// Press-and-hold on a touch screen, from finger events pushed into SDL's real
// queue, with the mouse events SDL would make of them, which are to go unseen.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/SdlWindow.h"
#include "tests/support/Events.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestWindow.h"
#include "window/ResourceIds.h"

using namespace testing_support;

namespace {

constexpr int W = 801, H = 601;  // finger fractions of 800 x 600 land on whole pixels

struct Seen {
    std::vector<MSG> messages;
    std::chrono::milliseconds menuAfter{-1};
};

// Every message the queued events make. An event that makes none also ends a
// NextMessage, so this goes on while SDL has any.
std::vector<MSG> Drain(TestWindow& w)
{
    std::vector<MSG> messages;
    MSG msg;
    for (;;) {
        if (w.dlg.Native()->NextMessage(msg, false)) {
            messages.push_back(msg);
        } else if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            return messages;
        }
    }
}

// Collects the window's messages until the context menu arrives or `limit`
// passes; a wake-up pushed at the limit ends the wait either way. The alarm
// is called off once the menu has come, so a generous limit costs nothing.
Seen Collect(TestWindow& w, std::chrono::milliseconds limit)
{
    Seen seen;
    const auto start = std::chrono::steady_clock::now();
    std::mutex mutex;
    std::condition_variable calledOff;
    bool done = false;
    std::thread alarm([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!calledOff.wait_for(lock, limit, [&] { return done; })) {
            PushWakeUp();
        }
    });
    while (std::chrono::steady_clock::now() - start < limit) {
        MSG msg;
        if (!w.dlg.Native()->NextMessage(msg, true)) {
            continue;
        }
        seen.messages.push_back(msg);
        if (msg.message == WM_CONTEXTMENU) {
            seen.menuAfter =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    calledOff.notify_one();
    alarm.join();
    for (const MSG& rest : Drain(w)) {
        seen.messages.push_back(rest);
    }
    return seen;
}

// A touch as SDL reports it with its own touch mouse on: the mouse first, then the finger.
void TouchDown(int x, int y)
{
    PushMotion(0, x, y, true);
    PushButton(0, true, x, y, true);
    PushFinger(0, SDL_FINGERDOWN, x / 800.0f, y / 600.0f);
}

}  // namespace

TEST(PressAndHold, AStillTouchOpensTheMenuUnderTheFingerAfterASecond)
{
    TestWindow w(RECT{0, 0, W, H});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    TouchDown(400, 300);
    PushFinger(0, SDL_FINGERMOTION, 404 / 800.0f, 297 / 600.0f);  // a few pixels is still
    const Seen seen = Collect(w, std::chrono::seconds(10));
    ASSERT_GE(seen.menuAfter.count(), 950);
    std::vector<UINT> kinds;
    for (const MSG& m : seen.messages) {
        kinds.push_back(m.message);
    }
    EXPECT_EQ(kinds, (std::vector<UINT>{WM_CONTACTDOWN, WM_LBUTTONDOWN, WM_CONTACTUPDATE, WM_MOUSEMOVE,
                                        WM_CONTACTCANCEL, WM_CANCELMODE, WM_CONTEXTMENU}));
    EXPECT_EQ(seen.messages.back().pt, CPoint(400, 300));
    EXPECT_TRUE(seen.messages.back().touch);

    // The rest of that contact belongs to the menu: no stroke events from it.
    PushMotion(0, 420, 300, true);
    PushButton(0, false, 420, 300, true);
    PushFinger(0, SDL_FINGERUP, 420 / 800.0f, 0.5f);
    EXPECT_TRUE(Drain(w).empty());
}

TEST(PressAndHold, AMovingOrLiftedTouchOpensNothing)
{
    struct Case {
        const char* name;
        void (*after)();
    };
    const Case cases[] = {
        {"moved", [] { PushFinger(0, SDL_FINGERMOTION, 440 / 800.0f, 0.5f); }},
        {"lifted", [] { PushFinger(0, SDL_FINGERUP, 0.5f, 0.5f); }},
        {"second finger", [] { PushFinger(0, SDL_FINGERDOWN, 0.2f, 0.2f, 2); }},
        // Left alone, a contact that was not the first to land is still not the primary.
        {"second finger left alone",
         [] {
             PushFinger(0, SDL_FINGERDOWN, 0.2f, 0.2f, 2);
             PushFinger(0, SDL_FINGERUP, 0.5f, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow w(RECT{0, 0, W, H});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        TouchDown(400, 300);
        c.after();
        const Seen seen = Collect(w, std::chrono::milliseconds(1400));
        EXPECT_LT(seen.menuAfter.count(), 0);
        PushFinger(0, SDL_FINGERUP, 0.2f, 0.2f, 2);  // nothing, where it never landed
        PushFinger(0, SDL_FINGERUP, 0.5f, 0.5f);
        Drain(w);
    }
}

TEST(PressAndHold, TheStrokeItBeganEndsWithoutAnEndMark)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    TouchDown(400, 300);
    const Seen seen = Collect(w, std::chrono::seconds(10));
    ASSERT_GE(seen.menuAfter.count(), 950);
    for (const MSG& m : seen.messages) {
        if (m.message == WM_CONTEXTMENU) {
            for (int i = 0; i < 3; ++i) {
                PushKey(SDLK_DOWN);  // "Point"
            }
            PushKey(SDLK_RETURN);
        }
        w.dlg.PumpMessage(m);
    }
    w.Settle();
    EXPECT_EQ(w.State().Mode(), MODE_POINT);
    EXPECT_EQ(w.State().Tracking(), 0);
    EXPECT_EQ(w.State().Drawn(), 1);
    EXPECT_EQ(w.Pixel(395, 299), kYellow) << "the start mark of the touch stays";
    PushFinger(0, SDL_FINGERUP, 0.5f, 0.5f);
}
