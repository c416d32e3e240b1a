// Every finger its own trace, end to end: the program under a compositor of its
// own, several fingers at once injected through the touch rig, the pixels read
// back from the compositor's output. Each case runs through XWayland and as a
// native Wayland client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/MemorySurface.h"
#include "platform/Text.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/StrokeMarks.h"

using namespace e2e;
using namespace testing_support;

namespace {

constexpr int W = 1024, H = 768;

// A finger's stroke along one row, from its first column to its last.
struct RowStroke {
    int row, from, to;
    std::uint32_t colour;  // of its trace
    bool ended = true;     // with the red end cross of a lift
};

// Strokes on rows far enough apart not to touch: each a yellow start cross,
// its trace over it, a red end cross over both.
std::uint32_t StrokesPixel(const std::vector<RowStroke>& strokes, const PatternOracle& pattern, int x, int y)
{
    for (const RowStroke& s : strokes) {
        const CPoint start(s.from, s.row), end(s.to, s.row);
        if (s.ended && OnCross(end, x, y)) {
            return kRed;
        }
        if (OnLine(start, end, x, y)) {
            return s.colour;
        }
        if (OnCross(start, x, y)) {
            return kYellow;
        }
    }
    return pattern.At(x, y);
}

std::string At(CPoint p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

class Fingers : public ::testing::TestWithParam<Driver> {
protected:
    // True once the program's window covers the output and shows the bare pattern.
    bool Start(const std::vector<std::string>& arguments = {})
    {
        session = std::make_unique<WestonSession>(std::vector<OutputSize>{{W, H}});
        if (!session->Ok()) {
            ADD_FAILURE() << session->Diagnostics();
            return false;
        }
        program = std::make_unique<SessionProgram>(*session, GetParam(), arguments);
        m_origin = CPoint(session->Outputs()[0].left, session->Outputs()[0].top);
        const PatternOracle pattern(W, H, 10);
        const bool shown = WaitUntil([&] { return static_cast<bool>(Shows(RECT{0, 0, W, H}, pattern)); });
        EXPECT_TRUE(shown) << Shows(RECT{0, 0, W, H}, pattern).message() << program->Stderr();
        return shown;
    }

    CPoint Global(CPoint p) const { return {m_origin.x + p.x, m_origin.y + p.y}; }

    // The output's pixels in `area` against `expected`.
    ::testing::AssertionResult Shows(const RECT& area, const PixelAt& expected)
    {
        const std::vector<std::uint32_t> pixels = session->Grab(
            RECT{m_origin.x + area.left, m_origin.y + area.top, m_origin.x + area.right, m_origin.y + area.bottom});
        if (pixels.empty()) {
            return ::testing::AssertionFailure() << "the compositor gave no pixels";
        }
        const int w = area.right - area.left;
        return PixelsMatch(
            w, area.bottom - area.top,
            [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; },
            [&](int x, int y) { return expected(x + area.left, y + area.top); });
    }
    ::testing::AssertionResult Shows(const RECT& area, const PatternOracle& pattern)
    {
        return Shows(area, [&](int x, int y) { return pattern.At(x, y); });
    }
    ::testing::AssertionResult EventuallyShows(const RECT& area, const PixelAt& expected)
    {
        WaitUntil([&] { return static_cast<bool>(Shows(area, expected)); }, std::chrono::seconds(5));
        return Shows(area, expected);
    }

    // The count line as the readout draws it, rendered here by the text layer
    // straight through Pango: white on the dark green, 30 characters at
    // (W * 200 >> 12, H * 440 >> 12).
    ::testing::AssertionResult EventuallyCounts(int now, int most, int stuck = 0)
    {
        std::string text = "Contacts: " + std::to_string(now) + " (most " + std::to_string(most) + ")";
        if (stuck > 0) {
            text += ", " + std::to_string(stuck) + " stuck";
        }
        const platform::TextStyle style{platform::WindowFont(), kWhite, kGreen, true, false};
        platform::MemorySurface surface(W, H);
        const std::size_t length = std::max<std::size_t>(30, text.size());
        const RECT box = platform::DrawText(surface, RECT{0, 0, W, H}, W * 200 >> 12, H * 440 >> 12,
                                            (text + std::string(length, ' ')).substr(0, length), style);
        return EventuallyShows(box, [&](int x, int y) { return surface.At(x, y); });
    }
    // The ring that marks a stuck contact at `p` shows, in `colour`: its top,
    // bottom and right sides, 12 pixels from the point.
    bool ShowsRing(CPoint p, std::uint32_t colour)
    {
        return session->At(Global({p.x, p.y - 12})) == colour && session->At(Global({p.x, p.y + 12})) == colour &&
               session->At(Global({p.x + 12, p.y})) == colour;
    }

    std::unique_ptr<WestonSession> session;
    std::unique_ptr<SessionProgram> program;

private:
    CPoint m_origin;  // the output's top-left corner, global coordinates
};

// The cases only a native Wayland client shows: there the compositor's cancel
// reaches the program as a cancel, where XWayland makes a lift of it.
class NativeFingers : public Fingers {};

std::string DriverCase(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

}  // namespace

// Five and ten fingers land one after the other and then move together, all
// of them in every frame: each trace is in its own colour where its finger
// went, the first's white, and the count line follows.
TEST_P(Fingers, FiveAndTenFingersEachDrawTheirOwnTraceInTheirOwnColour)
{
    for (const int n : {5, 10}) {
        SCOPED_TRACE(::testing::Message() << n << " fingers");
        ASSERT_TRUE(Start());
        const auto Row = [](int k) { return 200 + 40 * k; };
        const auto Column = [](int step) { return 200 + 40 * step; };
        constexpr int kSteps = 8;
        std::string commands;
        for (int k = 0; k < n; ++k) {
            commands += "down " + std::to_string(k + 1) + " " + At(Global({Column(0), Row(k)})) + "\nframe\n";
        }
        for (int step = 1; step <= kSteps; ++step) {
            for (int k = 0; k < n; ++k) {
                commands += "motion " + std::to_string(k + 1) + " " + At(Global({Column(step), Row(k)})) + "\n";
            }
            commands += "frame\n";
        }
        ASSERT_TRUE(session->Send(commands));
        EXPECT_TRUE(EventuallyCounts(n, n));
        commands.clear();
        for (int k = 0; k < n; ++k) {
            commands += "up " + std::to_string(k + 1) + "\nframe\n";
        }
        ASSERT_TRUE(session->Send(commands));
        EXPECT_TRUE(EventuallyCounts(0, n));

        std::vector<RowStroke> strokes;
        for (int k = 0; k < n; ++k) {
            strokes.push_back({Row(k), Column(0), Column(kSteps), k == 0 ? kWhite : ContactColour(k - 1)});
        }
        const PatternOracle pattern(W, H, 10);
        const RECT area{Column(0) - 20, Row(0) - 20, Column(kSteps) + 20, Row(n - 1) + 20};
        EXPECT_TRUE(EventuallyShows(area, [&](int x, int y) { return StrokesPixel(strokes, pattern, x, y); }));
        EXPECT_TRUE(program->Running());
        program.reset();
        session.reset();
    }
}

// Two fingers 8 mm apart (30 pixels at 96 per inch) moving together, as a
// fingertip's width apart, stay two traces with the pattern between them.
TEST_P(Fingers, TwoFingersEightMillimetresApartStayTwoTraces)
{
    ASSERT_TRUE(Start());
    constexpr int kRow = 400, kGap = 30, kFrom = 300, kTo = 600, kStep = 20;
    std::string commands =
        "down 1 " + At(Global({kFrom, kRow})) + "\nframe\ndown 2 " + At(Global({kFrom, kRow + kGap})) + "\nframe\n";
    for (int x = kFrom + kStep; x <= kTo; x += kStep) {
        commands += "motion 1 " + At(Global({x, kRow})) + "\nmotion 2 " + At(Global({x, kRow + kGap})) + "\nframe\n";
    }
    commands += "up 2\nup 1\nframe\n";
    ASSERT_TRUE(session->Send(commands));
    const std::vector<RowStroke> strokes{{kRow, kFrom, kTo, kWhite}, {kRow + kGap, kFrom, kTo, ContactColour(0)}};
    const PatternOracle pattern(W, H, 10);
    const RECT area{kFrom - 20, kRow - 20, kTo + 20, kRow + kGap + 20};
    EXPECT_TRUE(EventuallyShows(area, [&](int x, int y) { return StrokesPixel(strokes, pattern, x, y); }));
    EXPECT_TRUE(EventuallyCounts(0, 2));
}

// A finger that never lifts (it moved past the hold's reach first, so no menu
// opens) is ringed in white where it sits once 2 s pass without an update, and
// counted as stuck; another finger then draws as the first and its tap in the
// quit box ends the program.
TEST_P(Fingers, AFingerThatNeverLiftsIsRingedAndTheNextReachesTheQuitBox)
{
    ASSERT_TRUE(Start({"--stuck", "2"}));
    const CPoint sits(340, 300);
    ASSERT_TRUE(
        session->Send("down 1 " + At(Global({300, 300})) + "\nframe\nmotion 1 " + At(Global(sits)) + "\nframe\n"));
    EXPECT_TRUE(WaitUntil([&] { return ShowsRing(sits, kWhite); }, std::chrono::seconds(20)));
    EXPECT_TRUE(EventuallyCounts(1, 1, 1));
    EXPECT_TRUE(program->Running());
    session->Tap(Global({W - 100, H - 100}), 2);
    EXPECT_EQ(program->Wait(), 0) << program->Stderr();
}

// The compositor cancels every touch while two fingers are down: both traces
// end where they were, without the red end cross, the count goes back to 0,
// and the next finger draws as the first does and reaches the quit box.
TEST_P(NativeFingers, ACompositorsCancelEndsEveryContactWithoutAnEndMark)
{
    ASSERT_TRUE(Start());
    constexpr int kFrom = 300, kTo = 500, kStep = 20;
    std::string commands =
        "down 1 " + At(Global({kFrom, 300})) + "\nframe\ndown 2 " + At(Global({kFrom, 400})) + "\nframe\n";
    for (int x = kFrom + kStep; x <= kTo; x += kStep) {
        commands += "motion 1 " + At(Global({x, 300})) + "\nmotion 2 " + At(Global({x, 400})) + "\nframe\n";
    }
    ASSERT_TRUE(session->Send(commands));
    EXPECT_TRUE(EventuallyCounts(2, 2));
    session->Cancel();
    EXPECT_TRUE(EventuallyCounts(0, 2));
    session->Stroke(3, {Global({kFrom, 500}), Global({kTo, 500})});
    const std::vector<RowStroke> strokes{
        {300, kFrom, kTo, kWhite, false}, {400, kFrom, kTo, ContactColour(0), false}, {500, kFrom, kTo, kWhite}};
    const PatternOracle pattern(W, H, 10);
    const RECT area{kFrom - 20, 300 - 20, kTo + 20, 500 + 20};
    EXPECT_TRUE(EventuallyShows(area, [&](int x, int y) { return StrokesPixel(strokes, pattern, x, y); }));
    EXPECT_TRUE(program->Running());
    session->Tap(Global({W - 100, H - 100}), 4);
    EXPECT_EQ(program->Wait(), 0) << program->Stderr();
}

INSTANTIATE_TEST_SUITE_P(XWayland, Fingers, ::testing::Values(Driver::XWayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, Fingers, ::testing::Values(Driver::Wayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, NativeFingers, ::testing::Values(Driver::Wayland), DriverCase);
