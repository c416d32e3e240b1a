// Input events that SDL's queue had no room for: the event watch counts them
// as lost, the report says how many, and what did arrive is measured whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/NativeWindow.h"
#include "report/Report.h"
#include "tests/support/Events.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;

namespace {

constexpr int W = 801, H = 601;  // finger fractions of 800 x 600 land on whole pixels
// More than SDL's queue holds (65,535 events).
constexpr int kFlood = 70000;

// Every queued event through the window's whole route, as its loop takes them.
void Pump(TestWindow& w)
{
    MSG msg;
    while (w.dlg.Native()->NextMessage(msg, false) || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        if (msg.message != 0) {
            w.dlg.PumpMessage(msg);
        }
        msg = MSG{};
    }
}

}  // namespace

TEST(EventsLost, AFloodPastTheQueueIsCountedAsLostAndWhatCameBeforeItIsKept)
{
    TestWindow w(RECT{0, 0, W, H});
    w.Settle();
    Pump(w);
    // Other tests before this one may have emptied the queue by hand.
    const std::uint64_t before = platform::InputEventsLost().value();

    // A finger's stroke, then more pointer motion than the queue holds, all
    // before the window reads any of it.
    PushFinger(0, SDL_FINGERDOWN, 100 / 800.0f, 0.5f);
    for (int x = 110; x <= 700; x += 10) {
        PushFinger(0, SDL_FINGERMOTION, static_cast<float>(x) / 800.0f, 0.5f);
    }
    PushFinger(0, SDL_FINGERUP, 700 / 800.0f, 0.5f);
    int queued = 0;
    for (int i = 0; i < kFlood; ++i) {
        SDL_Event e = MotionEvent(50 + i % 2, 50, 0);
        queued += SDL_PushEvent(&e) == 1 ? 1 : 0;
    }
    const std::uint64_t dropped = static_cast<std::uint64_t>(kFlood - queued);
    ASSERT_GT(dropped, 0u);
    // Those still waiting are not lost, and taking them loses none.
    EXPECT_EQ(platform::InputEventsLost().value() - before, dropped);
    Pump(w);
    const std::optional<std::uint64_t> lost = platform::InputEventsLost();
    EXPECT_EQ(lost.value() - before, dropped);

    const measure::Session& session = w.dlg.GetSession();
    ASSERT_EQ(session.Strokes().size(), 1u);
    EXPECT_EQ(session.Strokes()[0].samples.back().x, 700);
    const nlohmann::json report =
        nlohmann::json::parse(report::ReportJson(session, report::NumberedScreen{}, {}, nullptr, {report::EndState::kComplete, lost}));
    EXPECT_EQ(report["events_lost"], *lost);
    EXPECT_EQ(report["samples_dropped"], 0);
    EXPECT_EQ(report["strokes"][0]["samples"].size(), session.Strokes()[0].samples.size());
}
