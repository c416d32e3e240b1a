// Touch on Windows, which Wine cannot deliver: the real window procedure of the
// test window is fed WM_POINTER messages as Windows sends them (down, update,
// up, cancel, several pointers, the primary flag), with the pointer's data from
// a query the test fills where GetPointerInfo would answer. What comes out
// must be what the Linux platform makes of the same contacts: the same
// contact messages, and a window given those shows the same pixels and writes
// the same report. Runs in the Windows tree, under Wine on an X server.
#include <gtest/gtest.h>

#include <map>

#include "platform/Input.h"
#include "platform/win32/Bridge.h"
#include "platform/win32/NativeWindow.h"
#include "report/Report.h"
#include "tests/support/ContactMessages.h"
#include "tests/support/TestWindow.h"

using namespace testing_support;
using platform::win32::PointerSample;

namespace {

constexpr int W = 800, H = 600;
constexpr std::int64_t kDevice = 0x1234;

// One change of one pointer, as the digitizer reports it.
struct Touch {
    unsigned message;  // platform::win32::kPointerDown, kPointerUpdate, kPointerUp, kPointerCaptureChanged
    std::uint32_t id;
    int x, y;                // desktop pixels; the window lies at (0, 0)
    std::uint32_t timeMs;    // ms
    bool primary;
    bool canceled = false;
};

// The input messages among those the platform hands the program (the
// window's own, such as WM_SIZE, left out).
bool IsInput(UINT message)
{
    return (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) ||
           (message >= WM_CONTACTDOWN && message <= WM_CONTACTSTUCK) || message == WM_CANCELMODE ||
           message == WM_CONTEXTMENU;
}

// Feeds `touches` to the window procedure of `w`'s window, their times from
// `base` on, and every message the platform then hands the program goes
// through the dialog.
std::vector<MSG> FeedPointers(TestWindow& w, const std::vector<Touch>& touches, std::uint32_t base)
{
    std::map<std::uint32_t, PointerSample> current;
    platform::win32::SetPointerQuery([&](std::uint32_t id) -> std::optional<PointerSample> {
        auto it = current.find(id);
        return it == current.end() ? std::nullopt : std::optional(it->second);
    });
    auto* native = dynamic_cast<platform::win32::NativeWindow*>(w.dlg.Native());
    std::vector<MSG> made;
    for (const Touch& t : touches) {
        PointerSample& s = current[t.id];
        s = PointerSample{t.id, kDevice, t.x, t.y, platform::win32::MessageTimeAt(base + t.timeMs), t.primary,
                          t.message != platform::win32::kPointerUp, t.canceled, true};
        const std::int64_t lParam = (t.x & 0xFFFF) | ((t.y & 0xFFFF) << 16);
        EXPECT_EQ(native->Handle().Deliver(t.message, t.id, lParam), 0) << "the window takes the pointer's message";
        MSG msg;
        while (native->NextMessage(msg, false)) {
            if (IsInput(msg.message)) {
                made.push_back(msg);
            }
            w.dlg.PumpMessage(msg);
        }
        w.Settle();
    }
    platform::win32::SetPointerQuery(nullptr);
    return made;
}

// The messages the Linux platform makes of the same touches: a cancelled
// contact ends where it last was.
std::vector<MSG> LinuxMessages(const std::vector<Touch>& touches, std::uint32_t base)
{
    std::vector<MSG> messages;
    std::map<std::uint32_t, CONTACT> last;
    for (const Touch& t : touches) {
        const bool cancel = t.canceled || t.message == platform::win32::kPointerCaptureChanged;
        const CONTACT c = cancel ? last[t.id] : CONTACT{t.id, kDevice, CPoint(t.x, t.y), base + t.timeMs, t.primary};
        last[t.id] = c;
        const UINT kind = cancel                                           ? WM_CONTACTCANCEL
                          : t.message == platform::win32::kPointerDown   ? WM_CONTACTDOWN
                          : t.message == platform::win32::kPointerUpdate ? WM_CONTACTUPDATE
                                                                         : WM_CONTACTUP;
        for (const MSG& m : ContactMessages(kind, c)) {
            messages.push_back(m);
        }
    }
    return messages;
}

// A window as the program's loop leaves it once placed: its own messages
// (the sizes its placement made) handled, and painted.
void Settled(TestWindow& w)
{
    MSG msg;
    while (w.dlg.Native()->NextMessage(msg, false)) {
        w.dlg.PumpMessage(msg);
    }
    w.Settle();
}

std::string Report(TestWindow& w)
{
    return report::ReportJson(w.State().Session(), report::NumberedScreen{});
}

using platform::win32::kPointerCaptureChanged;
using platform::win32::kPointerDown;
using platform::win32::kPointerUp;
using platform::win32::kPointerUpdate;

struct Case {
    const char* name;
    std::vector<Touch> touches;  // times from the start of the case
};

const Case kCases[] = {
    {"one finger's stroke",
     {{kPointerDown, 7, 200, 200, 0, true},
      {kPointerUpdate, 7, 260, 230, 10, true},
      {kPointerUpdate, 7, 300, 300, 20, true},
      {kPointerUp, 7, 400, 300, 30, true}}},
    {"two fingers, the second not primary",
     {{kPointerDown, 3, 150, 400, 0, true},
      {kPointerDown, 4, 500, 100, 5, false},
      {kPointerUpdate, 3, 200, 420, 10, true},
      {kPointerUpdate, 4, 560, 160, 12, false},
      {kPointerUp, 3, 250, 430, 20, true},
      {kPointerUpdate, 4, 600, 200, 30, false},
      {kPointerUp, 4, 620, 220, 40, false}}},
    {"a stroke the system cancels",
     {{kPointerDown, 9, 100, 100, 0, true},
      {kPointerUpdate, 9, 300, 120, 10, true},
      {kPointerUp, 9, 320, 120, 20, true, true}}},
    {"a pointer whose capture is taken",
     {{kPointerDown, 11, 600, 500, 0, true},
      {kPointerUpdate, 11, 650, 450, 10, true},
      {kPointerCaptureChanged, 11, 650, 450, 20, true}}},
};

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.message == b.message && a.wParam == b.wParam && a.pt == b.pt && a.touch == b.touch &&
           a.contact.id == b.contact.id && a.contact.device == b.contact.device && a.contact.pt == b.contact.pt &&
           a.contact.time == b.contact.time && a.contact.primary == b.contact.primary;
}

}  // namespace

TEST(PointerFeed, MakesTheLinuxContactsAndTheSamePixelsAndReport)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestWindow fed(RECT{0, 0, W, H});
        ASSERT_TRUE(fed.created);
        Settled(fed);
        // Now on the window system's clock: a press-and-hold is no sooner due than on a panel.
        const auto base = static_cast<std::uint32_t>(platform::MillisecondsSinceStart());
        const std::vector<MSG> made = FeedPointers(fed, c.touches, base);

        const std::vector<MSG> expected = LinuxMessages(c.touches, base);
        std::string seen;
        for (const MSG& m : made) {
            seen += std::to_string(m.message) + "(" + std::to_string(m.pt.x) + "," + std::to_string(m.pt.y) + ") ";
        }
        ASSERT_EQ(made.size(), expected.size()) << seen;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_TRUE(SameMessage(made[i], expected[i])) << "message " << i << ": " << std::hex << made[i].message
                                                           << " where Linux makes " << expected[i].message;
        }

        TestWindow linux(RECT{0, 0, W, H});
        ASSERT_TRUE(linux.created);
        Settled(linux);
        for (const MSG& m : expected) {
            linux.dlg.PumpMessage(m);
            linux.Settle();
        }
        EXPECT_TRUE(PixelsMatch(
            W, H, [&](int x, int y) { return fed.Pixel(x, y); }, [&](int x, int y) { return linux.Pixel(x, y); }));
        EXPECT_EQ(Report(fed), Report(linux));
    }
}

TEST(PointerFeed, AMouseMessageMadeOfATouchIsNotTakenAgain)
{
    TestWindow w(RECT{0, 0, W, H});
    ASSERT_TRUE(w.created);
    auto* native = dynamic_cast<platform::win32::NativeWindow*>(w.dlg.Native());
    // Without the pointer's data (no digitizer answers) the message is Windows'
    // to handle, and nothing reaches the program.
    platform::win32::SetPointerQuery([](std::uint32_t) { return std::nullopt; });
    native->Handle().Deliver(kPointerDown, 5, (100 << 16) | 100);
    platform::win32::SetPointerQuery(nullptr);
    MSG msg;
    int contacts = 0;
    while (native->NextMessage(msg, false)) {
        contacts += msg.message == WM_CONTACTDOWN ? 1 : 0;
    }
    EXPECT_EQ(contacts, 0);
}
