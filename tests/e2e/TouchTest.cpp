// Real touch, end to end: the program under a compositor of its own, touched
// through the touch rig, its pixels read back from the compositor's outputs.
// Every case runs once through XWayland and once as a native Wayland client;
// the two runs differ in the driver alone.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "pattern/PatternGeometry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/Pixels.h"
#include "tests/support/StrokeMarks.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace testing_support;

namespace {

constexpr int W = 1024, H = 768;
constexpr std::uint32_t kMenuFrame = 0x404040;
// How long an X window must keep its place to count as placed.
constexpr auto kSettle = std::chrono::milliseconds(150);

// What a stroke through `points` (each step along a row or a column) leaves on
// the pattern: its yellow start cross, the white trace over it, the red end
// cross over both.
std::uint32_t StrokePixel(const std::vector<CPoint>& points, const PatternOracle& pattern, int x, int y)
{
    if (OnCross(points.back(), x, y)) {
        return kRed;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (OnLine(points[i - 1], points[i], x, y)) {
            return kWhite;
        }
    }
    return OnCross(points.front(), x, y) ? kYellow : pattern.At(x, y);
}

// The program under a compositor of its own, on the screen given by its arguments.
class Touch : public ::testing::TestWithParam<Driver> {
protected:
    // Starts the compositor and the program; true once the program's window
    // shows the bare pattern on output `screen` (counted from 0).
    bool Start(const std::vector<OutputSize>& outputs, const std::vector<std::string>& arguments, int screen = 0)
    {
        session = std::make_unique<WestonSession>(outputs);
        if (!session->Ok()) {
            ADD_FAILURE() << session->Diagnostics();
            return false;
        }
        program = std::make_unique<SessionProgram>(*session, GetParam(), arguments);
        m_output = session->Outputs()[static_cast<std::size_t>(screen)];
        m_client = m_output;
        if (GetParam() == Driver::XWayland) {
            // Until the window is known to cover its screen, touches aim at
            // where it is, so that every other case checks only its own behaviour.
            m_window = std::make_unique<XWindowOf>(session->XDisplay(), program->Pid());
            if (!WaitUntil([&] { return m_window->Find(); })) {
                ADD_FAILURE() << "no window\n" << program->Stderr();
                return false;
            }
        }
        // A window may be moved once it is shown (to cover its screen, say):
        // it has its place once it has stayed there a while.
        auto placed = std::chrono::steady_clock::now();
        const bool shown = WaitUntil([&] {
            const RECT area = m_window ? m_window->Area().value_or(m_output) : m_output;
            if (!(area == m_client)) {
                m_client = area;
                placed = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - placed >= kSettle && ShowsPattern(10);
        });
        EXPECT_TRUE(shown) << ShowsPattern(10).message() << "\nwindow at " << m_client.left << ", " << m_client.top
                           << program->Stderr();
        return shown;
    }

    // A point of the window, in the compositor's coordinates.
    CPoint Global(CPoint client) const { return {m_client.left + client.x, m_client.top + client.y}; }
    // The part of `area` (window pixels) on the window's output, in global coordinates.
    RECT OnOutput(const RECT& area) const
    {
        return RECT{std::max(m_client.left + area.left, m_output.left), std::max(m_client.top + area.top, m_output.top),
                    std::min(m_client.left + area.right, m_output.right),
                    std::min(m_client.top + area.bottom, m_output.bottom)};
    }
    std::vector<CPoint> Global(const std::vector<CPoint>& client) const
    {
        std::vector<CPoint> global;
        for (CPoint p : client) {
            global.push_back(Global(p));
        }
        return global;
    }

    // The window's pixels in `area` (window pixels) as its output shows them,
    // compared with `expected`; pixels off the output are left out.
    ::testing::AssertionResult Shows(const RECT& area, const PixelAt& expected,
                                     const std::function<bool(int, int)>& skip = {})
    {
        const RECT g = OnOutput(area);
        const std::vector<std::uint32_t> pixels = session->Grab(g);
        if (pixels.empty()) {
            return ::testing::AssertionFailure() << "the compositor gave no pixels";
        }
        const int w = g.right - g.left;
        const int dx = g.left - m_client.left, dy = g.top - m_client.top;
        return PixelsMatch(
            w, g.bottom - g.top,
            [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; },
            [&](int x, int y) { return expected(x + dx, y + dy); },
            [&](int x, int y) { return skip && skip(x + dx, y + dy); });
    }
    // The window's pixels in `area` (window pixels, clipped to its output), row after row.
    std::vector<std::uint32_t> Grab(const RECT& area) { return session->Grab(OnOutput(area)); }
    ::testing::AssertionResult ShowsPattern(int tolerance)
    {
        const PatternOracle pattern(Width(), Height(), tolerance);
        return Shows(RECT{0, 0, Width(), Height()}, [&](int x, int y) { return pattern.At(x, y); });
    }
    bool EventuallyShows(const RECT& area, const PixelAt& expected)
    {
        return WaitUntil([&] { return static_cast<bool>(Shows(area, expected)); }, std::chrono::seconds(5));
    }
    std::uint32_t Pixel(CPoint client) { return session->At(Global(client)); }

    int Width() const { return m_client.right - m_client.left; }
    int Height() const { return m_client.bottom - m_client.top; }

    std::unique_ptr<WestonSession> session;
    std::unique_ptr<SessionProgram> program;

private:
    std::unique_ptr<XWindowOf> m_window;
    RECT m_output;
    RECT m_client;  // the window's area, global coordinates
};

// The same, for the cases that check where the window is.
class Placement : public Touch {};
// Weston's desktop shell puts a borderless X window asked for at (0, 0) at
// (32, 32); the program is to cover the first output all the same.
class FirstOutput : public Touch {};

// Where the program's X window is, for a failure's message; nothing natively.
std::string WhereIs(const WestonSession& session, const SessionProgram& program, Driver driver)
{
    if (driver != Driver::XWayland) {
        return "";
    }
    XWindowOf window(session.XDisplay(), program.Pid());
    const std::optional<RECT> area = window.Find() ? window.Area() : std::nullopt;
    if (!area) {
        return "no X window\n";
    }
    return "its X window at " + std::to_string(area->left) + ", " + std::to_string(area->top) + " to " +
           std::to_string(area->right) + ", " + std::to_string(area->bottom) + "\n";
}

std::string DriverCase(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

}  // namespace

TEST_P(Touch, AStrokeDrawsItsMarksAndTraceWhereTheFingerWent)
{
    ASSERT_TRUE(Start({{W, H}}, {}));
    const std::vector<CPoint> points{{340, 300}, {380, 300}, {420, 300}, {420, 340}, {460, 340}};
    session->Stroke(1, Global(points));
    const PatternOracle pattern(W, H, 10);
    const RECT around{320, 280, 480, 360};
    EXPECT_TRUE(EventuallyShows(around, [&](int x, int y) { return StrokePixel(points, pattern, x, y); }))
        << Shows(around, [&](int x, int y) { return StrokePixel(points, pattern, x, y); }).message();
    EXPECT_TRUE(program->Running());
}

TEST_P(Touch, TapsLandOnTheirPixelsAllOverTheScreen)
{
    // SDL reports a finger's position as a single-precision fraction of the
    // window; at these points that fraction times the size falls just short
    // of the whole pixel (of width or height, or of one less, as through XWayland).
    constexpr int kW = 1920, kH = 1080;
    ASSERT_TRUE(Start({{kW, kH}}, {}));
    const std::vector<CPoint> taps{{126, 175},  {252, 409}, {504, 700},  {963, 630},
                                   {1008, 896}, {63, 313},  {1500, 811}, {1800, 248}};
    for (CPoint p : taps) {
        session->Tap(Global(p));
    }
    const PatternOracle pattern(kW, kH, 10);
    // Once the last tap shows, every one before it has been drawn.
    EXPECT_TRUE(WaitUntil([&] { return Pixel(taps.back()) == kRed; }, std::chrono::seconds(5)));
    for (CPoint p : taps) {
        SCOPED_TRACE(testing::Message() << "tap at (" << p.x << ", " << p.y << ")");
        const RECT around{p.x - 8, p.y - 8, p.x + 8, p.y + 8};
        EXPECT_TRUE(Shows(around, [&](int x, int y) { return StrokePixel({p, p}, pattern, x, y); }));
    }
}

TEST_P(Touch, ATapInTheQuitBoxEndsTheProgramAndAStrokeLeavingItDoesNot)
{
    ASSERT_TRUE(Start({{W, H}}, {}));
    session->Stroke(1, Global(std::vector<CPoint>{{W - 100, H - 100}, {W - 100, H - 200}}));
    EXPECT_TRUE(WaitUntil([&] { return Pixel({W - 100, H - 200}) == kRed; }));
    EXPECT_TRUE(program->Running());
    // A second tap where the first landed, within the double-click time, would
    // be a double click: this pause is the gap between the two, part of the
    // input, and only grows under load.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    session->Tap(Global({W - 100, H - 100}));
    EXPECT_EQ(program->Wait(), 0) << program->Stderr();
}

TEST_P(Touch, ATapInTheClearZoneClears)
{
    ASSERT_TRUE(Start({{W, H}}, {}));
    session->Stroke(1, Global(std::vector<CPoint>{{300, 450}, {500, 450}}));
    ASSERT_TRUE(WaitUntil([&] { return Pixel({500, 450}) == kRed; }));
    session->Tap(Global({W - 100, 100}));
    EXPECT_TRUE(WaitUntil([&] { return ShowsPattern(10); })) << ShowsPattern(10).message();
    EXPECT_TRUE(program->Running());
}

TEST_P(Touch, AFingerHeldStillOpensTheMenuUnderItAndATapPicksAnItem)
{
    ASSERT_TRUE(Start({{W, H}}, {}));
    // High enough that the menu's eight items fit below the finger, where it opens.
    const CPoint hold{600, 200};
    session->Down(1, Global(hold));
    ASSERT_TRUE(WaitUntil([&] { return Pixel(hold) == kMenuFrame; }, std::chrono::seconds(5)))
        << "the menu's corner under the finger";
    session->Up(1);
    // The menu's left edge runs down from the finger; the frame closes it below
    // its eight items.
    const std::vector<std::uint32_t> column = Grab(RECT{hold.x + 2, hold.y, hold.x + 3, H});
    int bottom = 1;
    while (bottom < static_cast<int>(column.size()) && column[static_cast<std::size_t>(bottom)] != kMenuFrame) {
        ++bottom;
    }
    ASSERT_LT(bottom, static_cast<int>(column.size())) << "the menu's bottom edge";
    const int itemHeight = (bottom - 1) / 8;
    session->Tap(Global({hold.x + 10, hold.y + 1 + itemHeight / 2}));  // 0.5%
    // The bands move to 0.5 %; the yellow mark the hold left may stay.
    const PatternOracle narrow(W, H, 5);
    const auto expected = [&](int x, int y) { return narrow.At(x, y); };
    const auto mark = [&](int x, int y) { return std::abs(x - hold.x) <= 7 && std::abs(y - hold.y) <= 7; };
    EXPECT_TRUE(WaitUntil([&] {
        return static_cast<bool>(Shows(RECT{0, 0, W, H}, expected, mark));
    })) << Shows(RECT{0, 0, W, H}, expected, mark).message();
}

TEST_P(Touch, ASecondFingerDuringAStrokeLeavesTheStrokeIntactAndDrawsItsOwn)
{
    ASSERT_TRUE(Start({{W, H}}, {}));
    const std::vector<CPoint> first{{300, 450}, {340, 450}, {380, 450}, {420, 450}};
    const CPoint a = Global(first[0]), b = Global(first[1]), c = Global(first[2]), d = Global(first[3]);
    const CPoint e = Global({500, 300}), f = Global({540, 320});
    const auto at = [](CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    session->Send("down 1 " + at(a) + "\nframe\nmotion 1 " + at(b) + "\nframe\ndown 2 " + at(e) + "\nframe\n" +
                  "motion 2 " + at(f) + "\nmotion 1 " + at(c) + "\nframe\nup 2\nframe\nmotion 1 " + at(d) +
                  "\nframe\nup 1\nframe\n");
    const PatternOracle pattern(W, H, 10);
    const RECT stroke{280, 430, 440, 470};
    const auto expected = [&](int x, int y) { return StrokePixel(first, pattern, x, y); };
    EXPECT_TRUE(EventuallyShows(stroke, expected)) << Shows(stroke, expected).message();
    // The second finger draws its own stroke, from (500, 300) to (540, 320),
    // and nothing joins it to the first.
    const auto second = [](int x, int y) { return x >= 490 && x <= 550 && y >= 290 && y <= 330; };
    EXPECT_TRUE(Shows(
        RECT{440, 280, 600, 470}, [&](int x, int y) { return pattern.At(x, y); }, second));
    EXPECT_EQ(Pixel({520, 310}), ContactColour(0));
    EXPECT_EQ(Pixel({540, 320}), kRed);
}

TEST_P(Touch, OnTheSecondOfTwoOutputsTouchesDrawWhereTheyLand)
{
    ASSERT_TRUE(Start({{800, 600}, {W, H}}, {"-2"}, 1));
    const std::vector<CPoint> points{{100, 200}, {100, 260}, {180, 260}};
    session->Stroke(1, Global(points));
    const PatternOracle pattern(W, H, 10);
    const RECT around{80, 180, 200, 280};
    const auto expected = [&](int x, int y) { return StrokePixel(points, pattern, x, y); };
    EXPECT_TRUE(EventuallyShows(around, expected)) << Shows(around, expected).message();
}

TEST_P(FirstOutput, TheWindowCoversItExactly)
{
    WestonSession s({{W, H}});
    ASSERT_TRUE(s.Ok()) << s.Diagnostics();
    SessionProgram p(s, GetParam(), {});
    const PatternOracle pattern(W, H, 10);
    const auto matches = [&] {
        const std::vector<std::uint32_t> pixels = s.Grab(RECT{0, 0, W, H});
        return !pixels.empty() && PixelsMatch(
                                      W, H, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * W + x)]; },
                                      [&](int x, int y) { return pattern.At(x, y); });
    };
    EXPECT_TRUE(WaitUntil(matches)) << p.Stderr();
}

TEST_P(Placement, WithTwoOutputsTheSecondScreenIsCoveredExactly)
{
    WestonSession s({{800, 600}, {W, H}});
    ASSERT_TRUE(s.Ok()) << s.Diagnostics();
    SessionProgram p(s, GetParam(), {"-2"});
    const PatternOracle pattern(W, H, 10);
    const auto matches = [&] {
        const std::vector<std::uint32_t> pixels = s.Grab(RECT{800, 0, 800 + W, H});
        return !pixels.empty() && PixelsMatch(
                                      W, H, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * W + x)]; },
                                      [&](int x, int y) { return pattern.At(x, y); });
    };
    EXPECT_TRUE(WaitUntil(matches)) << WhereIs(s, p, GetParam()) << p.Stderr();
    // Nothing of it shows on the first.
    const std::vector<std::uint32_t> first = s.Grab(RECT{0, 0, 800, 600});
    EXPECT_EQ(std::count(first.begin(), first.end(), kGreen), 0);
}

// Measured touches: the panel stated as 256 x 192 mm, a quarter of a
// millimetre per pixel of the 1024 x 768 output, and the report read after
// SIGTERM.
class MeasuredTouch : public Touch {
protected:
    bool StartMeasured() { return Start({{W, H}}, {"--panel-size", "256x192", "--report", report}); }
    nlohmann::json Report()
    {
        kill(program->Pid(), SIGTERM);
        EXPECT_EQ(program->Wait(), 0) << program->Stderr();
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // Sends motions of contact 1 through `points`, one every `interval`, on the clock.
    void Paced(const std::vector<CPoint>& points, std::chrono::microseconds interval)
    {
        auto next = std::chrono::steady_clock::now();
        for (CPoint p : points) {
            next += interval;
            std::this_thread::sleep_until(next);
            session->Motion(1, Global(p));
        }
    }

    testing_support::TempDir dir;
    std::string report = dir.File("report.json");
};

TEST_P(MeasuredTouch, AHoldWithAWobbleGivesThatJitter)
{
    ASSERT_TRUE(StartMeasured());
    // Corners of a 3-4-5 triangle, round and round for 1.3 s: the largest
    // distance between two samples is 5 pixels, 1.25 mm. Press-and-hold opens
    // the menu after a second, and the hold is measured up to then.
    const CPoint at{400, 300};
    session->Down(1, Global(at));
    std::vector<CPoint> wobble;
    for (int i = 0; i < 65; ++i) {
        wobble.push_back(i % 3 == 0 ? at : i % 3 == 1 ? CPoint(at.x + 4, at.y) : CPoint(at.x, at.y + 3));
    }
    Paced(wobble, std::chrono::milliseconds(20));
    // The menu shows once the hold has been measured.
    EXPECT_TRUE(WaitUntil([&] { return Pixel(at) == kMenuFrame; }));
    session->Up(1);
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 1u) << r.dump();
    const nlohmann::json& hold = r["strokes"][0];
    EXPECT_EQ(hold["kind"], "hold");
    // The stroke names the device it came from, and the report lists that
    // device with the compositor as what maps it to a screen.
    EXPECT_NE(hold["device"], "mouse");
    EXPECT_EQ(r["touch"]["mapped_by"], "compositor");
    bool listed = false;
    for (const nlohmann::json& device : r["touch"]["devices"]) {
        listed = listed || (device["name"] == hold["device"] &&
                            device["mapping"] == "mapped to a screen by the Wayland compositor");
    }
    EXPECT_TRUE(listed) << r["touch"].dump() << " " << hold["device"];
    EXPECT_TRUE(r["touch"]["warning"].is_null());
    EXPECT_NEAR(hold["jitter_mm"].get<double>(), 1.25, 1e-6);
    EXPECT_EQ(hold["verdict"], "fail") << "past the 0.5 mm limit";
}

TEST_P(MeasuredTouch, MotionAt120HzGivesAReportRateOf120Hz)
{
    ASSERT_TRUE(StartMeasured());
    const int column = pattern::ReferenceLines(W, H, 10)[2].position;
    session->Down(1, Global({column, 150}));
    std::vector<CPoint> down;
    for (int y = 153; y <= 450; y += 3) {
        down.push_back({column, y});
    }
    Paced(down, std::chrono::microseconds(1000000 / 120));
    session->Up(1);
    // The end cross shows once the stroke has been measured.
    EXPECT_TRUE(WaitUntil([&] { return Pixel(down.back()) == kRed; }));
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 1u) << r.dump();
    const nlohmann::json& trace = r["strokes"][0];
    EXPECT_EQ(trace["kind"], "trace");
    EXPECT_EQ(trace["target"]["position"], column);
    EXPECT_NEAR(trace["report_rate_hz"].get<double>(), 120.0, 6.0);
    EXPECT_NEAR(r["report_rate_lowest_hz"].get<double>(), 120.0, 6.0);
}

// The panel's health from real touch, a quarter of a millimetre a pixel: the
// injection keeps the program's clock, which stamps each event as it arrives.
// A contact moving right at 100 mm/s (4 pixels every 10 ms) lifts, and one
// lands 80 ms later 4 mm (16 pixels) ahead and goes on: one break, where the
// first lifted.
TEST_P(MeasuredTouch, ALiftAndALandingAheadOf80MsLaterIsOneBreakWhereItLifted)
{
    ASSERT_TRUE(StartMeasured());
    constexpr int kRow = 500, kFrom = 200, kSteps = 20, kStep = 4;
    constexpr int kLift = kFrom + kSteps * kStep;
    session->Down(1, Global({kFrom, kRow}));
    std::vector<CPoint> first;
    for (int i = 1; i <= kSteps; ++i) {
        first.push_back({kFrom + i * kStep, kRow});
    }
    Paced(first, std::chrono::milliseconds(10));
    const auto lifted = std::chrono::steady_clock::now();
    session->Up(1);
    std::this_thread::sleep_until(lifted + std::chrono::milliseconds(80));
    session->Down(2, Global({kLift + 16, kRow}));
    auto next = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        session->Motion(2, Global({kLift + 16 + i * kStep, kRow}));
    }
    session->Up(2);
    const CPoint end{kLift + 16 + 5 * kStep, kRow};
    EXPECT_TRUE(WaitUntil([&] { return Pixel(end) == kRed; }));
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 2u) << r.dump();
    const nlohmann::json& breaks = r["health"]["breaks"];
    ASSERT_EQ(breaks.size(), 1u) << r["health"].dump() << r["strokes"].dump();
    EXPECT_NEAR(breaks[0]["x_px"].get<double>(), kLift, 1.0);
    EXPECT_NEAR(breaks[0]["y_px"].get<double>(), kRow, 1.0);
    EXPECT_NEAR(breaks[0]["x_mm"].get<double>(), kLift * 0.25, 0.25);
    EXPECT_EQ(breaks[0]["contact"], r["strokes"][0]["contact"]);
    EXPECT_EQ(breaks[0]["time_s"], r["strokes"][0]["samples"].back()[0].get<double>() / 1000);
    EXPECT_EQ(r["health"]["gaps"].size(), 0u);
    EXPECT_EQ(r["health"]["breaks_left_out"], 0);
}

// One sample 30 mm (120 pixels) past the one before, in the stroke's usual
// 10 ms: a gap between them.
TEST_P(MeasuredTouch, AJumpOf30MmInOneSampleIsAGap)
{
    ASSERT_TRUE(StartMeasured());
    constexpr int kRow = 300, kFrom = 200, kStep = 4;
    session->Down(1, Global({kFrom, kRow}));
    std::vector<CPoint> points;
    for (int i = 1; i <= 10; ++i) {
        points.push_back({kFrom + i * kStep, kRow});
    }
    const int jumpFrom = points.back().x;
    for (int i = 0; i <= 10; ++i) {
        points.push_back({jumpFrom + 120 + i * kStep, kRow});
    }
    Paced(points, std::chrono::milliseconds(10));
    session->Up(1);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(points.back()) == kRed; }));
    const nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 1u) << r.dump();
    const nlohmann::json& gaps = r["health"]["gaps"];
    ASSERT_EQ(gaps.size(), 1u) << r["health"].dump() << r["strokes"].dump();
    EXPECT_NEAR(gaps[0]["x_px"].get<double>(), jumpFrom + 60, 1.0);
    EXPECT_NEAR(gaps[0]["y_px"].get<double>(), kRow, 1.0);
    EXPECT_EQ(r["health"]["breaks"].size(), 0u);
}

// Native Wayland presenting comes with the program's own shared-memory buffers,
// and covering the first output through XWayland with asking for full screen
// once the window is shown; until then those rows stay disabled.
INSTANTIATE_TEST_SUITE_P(XWayland, Touch, ::testing::Values(Driver::XWayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, Touch, ::testing::Values(Driver::Wayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(XWayland, Placement, ::testing::Values(Driver::XWayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, Placement, ::testing::Values(Driver::Wayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(XWayland, FirstOutput, ::testing::Values(Driver::XWayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, FirstOutput, ::testing::Values(Driver::Wayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(XWayland, MeasuredTouch, ::testing::Values(Driver::XWayland), DriverCase);
INSTANTIATE_TEST_SUITE_P(Wayland, MeasuredTouch, ::testing::Values(Driver::Wayland), DriverCase);
