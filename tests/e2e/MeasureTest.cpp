// Measuring in the real program: strokes dragged with XTest at known pixel
// offsets from chosen lines, on a monitor of a known size in mm, come out of
// the report as those offsets in mm; the results overlay and the strokes'
// labels show only when asked; the report is written however the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "pattern/PatternGeometry.h"
#include "platform/Overlay.h"
#include "tests/e2e/XSession.h"
#include "tests/support/PatternOracle.h"
#include "tests/support/TempDir.h"
#include "window/ResultRows.h"

using namespace e2e;
using namespace testing_support;
using nlohmann::json;

namespace {

constexpr int W = 1024, H = 768;
// 256 x 192 mm: a quarter of a millimetre per pixel either way.
constexpr int kWidthMm = 256, kHeightMm = 192;
constexpr double kMmPerPixel = 0.25;
const RECT kScreen{0, 0, W, H};
const auto kLines = pattern::ReferenceLines(W, H, 10);
constexpr std::uint32_t kBlack = 0x000000;  // the labels' face, which the pattern never shows

class Measuring : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& arguments)
    {
        ASSERT_TRUE(x.Ok());
        x.SetMonitors({kScreen}, {CPoint(kWidthMm, kHeightMm)});
        program = std::make_unique<Program>(x.Name(), arguments);
        ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kYellow) > 0 && Pattern(); }));
    }
    std::vector<std::string> ToFile() const { return {"--report", report}; }

    bool Pattern()
    {
        const std::vector<std::uint32_t> p = x.Grab(kScreen);
        PatternOracle oracle(W, H, 10);
        for (int py = 0; py < H; ++py) {
            for (int px = 0; px < W; ++px) {
                if (p[static_cast<std::size_t>(py * W + px)] != oracle.At(px, py)) {
                    return false;
                }
            }
        }
        return true;
    }
    long Count(const RECT& area, std::uint32_t colour)
    {
        const std::vector<std::uint32_t> p = x.Grab(area);
        return std::count(p.begin(), p.end(), colour);
    }
    // A drag at a human pace, a move every 5 ms, so that its report rate is a
    // real one. Each move keeps to its time from the press: a move sent late
    // under load makes the next one no later, and the drag as a whole stays
    // well above the lowest report rate the program accepts.
    void DragSlowly(CPoint from, CPoint to, int steps = 60)
    {
        x.MovePointer(from.x, from.y);
        x.Button(1, true);
        const auto pressed = std::chrono::steady_clock::now();
        for (int i = 1; i <= steps; ++i) {
            std::this_thread::sleep_until(pressed + i * std::chrono::milliseconds(5));
            x.MovePointer(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        }
        x.Button(1, false);
    }
    // Along line `index` at `offset` pixels from it (right or down positive).
    void Along(int index, int offset)
    {
        const pattern::ReferenceLine& line = kLines[static_cast<std::size_t>(index)];
        const int at = line.position + offset;
        if (line.axis == pattern::Axis::Vertical) {
            DragSlowly({at, 150}, {at, 550});
        } else {
            DragSlowly({200, at}, {700, at});
        }
    }
    json Report()
    {
        std::ifstream in(report);
        return json::parse(in, nullptr, false);
    }

    TempDir dir;
    std::string report = dir.File("report.json");
    XServer x{W, H};
    std::unique_ptr<Program> program;
};

// The colour of each line's verdict square in the open overlay, top to bottom.
std::vector<std::uint32_t> MarkColumn(XServer& x, const platform::OverlayGeometry& g)
{
    const int column = g.box.left + 1 + g.padding + g.markSize / 2;
    std::vector<std::uint32_t> marks;
    for (int row = 0; row < static_cast<int>(pattern::kReferenceLineCount); ++row) {
        const RECT mark = platform::OverlayMarkBox(g, row + 1);
        marks.push_back(x.Grab(RECT{column, mark.top + g.markSize / 2, column + 1, mark.top + g.markSize / 2 + 1})[0]);
    }
    return marks;
}

}  // namespace

TEST_F(Measuring, TheReportGivesTheOffsetsInMillimetres)
{
    Start(ToFile());
    // Vertical at 50 %, 2 pixels right; horizontal at 27.5 %, 3 pixels up.
    Along(2, 2);
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > 0; }));
    const long firstEnd = Count(kScreen, kRed);
    Along(6, -3);
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > firstEnd; })) << "the second stroke's end mark";
    x.PressKey("Escape");  // clears
    x.PressKey("Escape");  // ends
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    const json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["format"], "touchtest-report/1");
    EXPECT_EQ(r["screen"]["width"], W);
    EXPECT_EQ(r["screen"]["width_mm"], kWidthMm);
    EXPECT_EQ(r["screen"]["height_mm"], kHeightMm);
    ASSERT_EQ(r["strokes"].size(), 2u) << r.dump();
    struct Expected {
        const char* axis;
        int line;
        double offsetMm;
    };
    const Expected expected[] = {{"vertical", 2, 2 * kMmPerPixel}, {"horizontal", 6, -3 * kMmPerPixel}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].axis);
        const json& s = r["strokes"][i];
        EXPECT_EQ(s["kind"], "trace");
        EXPECT_EQ(s["device"], "mouse");
        EXPECT_EQ(s["target"]["axis"], expected[i].axis);
        EXPECT_EQ(s["target"]["position"], kLines[static_cast<std::size_t>(expected[i].line)].position);
        EXPECT_NEAR(s["max_offset_mm"].get<double>(), std::abs(expected[i].offsetMm), 1e-6);
        EXPECT_NEAR(s["mean_offset_mm"].get<double>(), expected[i].offsetMm, 1e-6);
        EXPECT_NEAR(s["linearity_mm"].get<double>(), 0.0, 1e-6);
        EXPECT_EQ(s["inside_band"], 1.0);
        EXPECT_EQ(s["verdict"], "pass");
        EXPECT_EQ(r["lines"][static_cast<std::size_t>(expected[i].line)]["stroke"], i);
    }
    EXPECT_EQ(r["verdict"], "incomplete");
}

TEST_F(Measuring, TheOverlayShowsARowPerLineAndPutsThePixelsBack)
{
    Start({});
    Along(2, 1);
    // The end mark is drawn as the release is measured, in the same message.
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > 0; }));
    EXPECT_EQ(Count(kScreen, platform::kOverlayFrame), 0) << "no overlay until asked";
    const std::vector<std::uint32_t> before = x.Grab(kScreen);
    x.PressKey("r");
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, platform::kOverlayFrame) > 0; }));
    // Its box by its frame, found along the middle row and column.
    const std::vector<std::uint32_t> row = x.Grab(RECT{0, H / 2, W, H / 2 + 1});
    const std::vector<std::uint32_t> column = x.Grab(RECT{W / 2, 0, W / 2 + 1, H});
    const auto left = std::find(row.begin(), row.end(), platform::kOverlayFrame) - row.begin();
    const auto top = std::find(column.begin(), column.end(), platform::kOverlayFrame) - column.begin();
    const auto bottom = column.rend() - std::find(column.rbegin(), column.rend(), platform::kOverlayFrame);
    // Its rows as the layout places them: the vertical layout depends on the
    // number of rows only, which is that of any session without dropped samples.
    const std::vector<platform::OverlayRow> rows(
        window::ResultRows(measure::Session(measure::Screen{W, H, 10, {}})).size());
    platform::OverlayGeometry g = platform::LayOutOverlay(kScreen, rows);
    EXPECT_EQ(g.box.top, top);
    EXPECT_EQ(g.box.bottom, bottom);
    g.box.left = static_cast<int>(left);
    std::vector<std::uint32_t> expected(pattern::kReferenceLineCount, platform::kOverlayMissing);
    expected[2] = platform::kOverlayPass;
    EXPECT_EQ(MarkColumn(x, g), expected);
    // Escape closes it and does nothing else: neither clears nor quits.
    x.PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x.Grab(kScreen) == before; })) << "the pixels under it put back";
    EXPECT_TRUE(program->Running());
    // A click closes it and draws nothing.
    x.PressKey("r");
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, platform::kOverlayFrame) > 0; }));
    x.Click({100, 100});
    EXPECT_TRUE(WaitUntil([&] { return x.Grab(kScreen) == before; })) << "the click drew no stroke";
    x.PressKey("Escape");
    EXPECT_TRUE(WaitUntil([&] { return Pattern(); }));
    x.PressKey("Escape");
    EXPECT_EQ(program->Wait(), 0) << program->Stderr();
}

TEST_F(Measuring, WithMeasureOnAFinishedStrokeGetsItsLabel)
{
    Start({});
    Along(2, 0);
    // A label would go over the end mark in the message that draws the mark.
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > 0; }));
    EXPECT_EQ(Count(kScreen, kBlack), 0) << "no label until asked";
    x.PressKey("m");
    const int at = kLines[2].position;
    Along(2, 0);
    // Below right of the stroke's end, at (at, 550).
    const RECT near{at, 550, at + 400, 600};
    EXPECT_TRUE(WaitUntil([&] { return Count(near, kBlack) > 200; }));
    EXPECT_GT(Count(near, platform::kOverlayPass), 20) << "a pass, in green";
    // A stroke that ends in the corner gets its label inside the screen, clear of the quit box.
    x.PressKey("Escape");
    ASSERT_TRUE(WaitUntil([&] { return Pattern(); }));
    DragSlowly({W - 300, H - 150}, {W - 2, H - 2});
    const RECT box = pattern::QuitBox(W, H);
    EXPECT_TRUE(WaitUntil([&] { return Count(RECT{W - 500, H - 200, W, H}, kBlack) > 200; }));
    EXPECT_EQ(Count(box, kBlack), 0);
    x.PressKey("Escape");
    x.PressKey("Escape");
    EXPECT_EQ(program->Wait(), 0) << program->Stderr();
}

TEST_F(Measuring, ATraceFarFromEveryLineChangesNoLinesResult)
{
    Start(ToFile());
    Along(2, 0);
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > 0; }));
    const long firstEnd = Count(kScreen, kRed);
    Along(2, 80);  // 20 mm right of the middle line, 37 mm left of the next
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > firstEnd; })) << "the second stroke's end mark";
    kill(program->Pid(), SIGTERM);
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    const json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 2u) << r.dump();
    EXPECT_FALSE(r["strokes"][0].contains("off_pattern"));
    EXPECT_EQ(r["strokes"][0]["verdict"], "pass");
    const json& off = r["strokes"][1];
    EXPECT_EQ(off["off_pattern"], true);
    EXPECT_TRUE(off["target"].is_null());
    EXPECT_TRUE(off["max_offset_mm"].is_null());
    EXPECT_EQ(off["verdict"], "none");
    EXPECT_EQ(r["lines"][2]["stroke"], 0);
    EXPECT_EQ(r["lines"][2]["verdict"], "pass");
    EXPECT_EQ(r["timestamp_resolution_ms"], 1);
}

TEST_F(Measuring, SigtermAndACloseStillWriteTheReport)
{
    Start(ToFile());
    Along(4, 0);
    // The stroke is measured in the message that draws its end mark.
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kRed) > 0; }));
    kill(program->Pid(), SIGTERM);
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    json r = Report();
    ASSERT_FALSE(r.is_discarded());
    ASSERT_EQ(r["strokes"].size(), 1u);
    EXPECT_EQ(r["lines"][4]["stroke"], 0);

    // Closed as a window manager closes it, to standard output.
    program = std::make_unique<Program>(x.Name(), std::vector<std::string>{"--report", "-"});
    ASSERT_TRUE(WaitUntil([&] { return Count(kScreen, kYellow) > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return x.RequestClose(program->Pid()); }));
    ASSERT_EQ(program->Wait(), 0) << program->Stderr();
    r = json::parse(program->Stdout(), nullptr, false);
    ASSERT_FALSE(r.is_discarded()) << program->Stdout();
    EXPECT_EQ(r["strokes"].size(), 0u);
    EXPECT_EQ(r["verdict"], "incomplete");
}

TEST_F(Measuring, AReportThatCannotBeWrittenAtTheEndIsToldAndFails)
{
    const std::string gone = dir.File("gone");
    std::filesystem::create_directory(gone);
    report = gone + "/report.json";
    Start(ToFile());
    std::filesystem::remove_all(gone);
    x.PressKey("Escape");
    EXPECT_EQ(program->Wait(), 1);
    const std::string err = program->Stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("report could not be written"), std::string::npos) << err;
}
