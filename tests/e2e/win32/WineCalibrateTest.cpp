// --calibrate of touchtest.exe under Wine: Windows maps touch with its own
// calibration, so the calibration proves the panel, prints the correction its
// taps call for and says how to apply it with the system's own touch
// calibration, and writes nothing; --apply and --write-rule are refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>

#include "calibrate/Calibration.h"
#include "tests/e2e/XSession.h"
#include "tests/e2e/win32/Wine.h"
#include "tests/support/TempDir.h"

using namespace e2e;

namespace {

constexpr int W = 1024, H = 768;
constexpr double kPixelsPerMm = 4;  // --panel-size=256x192
constexpr std::uint32_t kTarget = 0x00E6FF;
constexpr int kOffset = 8;  // every tap lands 2 mm right and down of its target

bool RingAt(XServer& x, calibrate::Point target)
{
    // The ring's rightmost pixel, 5 mm right of the target.
    const int ringX = static_cast<int>(std::lround(target.x + 5 * kPixelsPerMm)), ringY = static_cast<int>(target.y);
    const std::vector<std::uint32_t> px = x.Grab(RECT{ringX - 2, ringY - 1, ringX + 2, ringY + 1});
    return std::find(px.begin(), px.end(), kTarget) != px.end();
}

}  // namespace

TEST(WineCalibrate, ThePassedProofPrintsTheCorrectionAndHowToApplyItWithTheSystemsCalibration)
{
    XServer x(W, H);
    ASSERT_TRUE(x.Ok());
    FreshWine();
    testing_support::TempDir dir;
    const std::string report = dir.File("calibration.json");
    Program program(x.Name(),
                    {"--calibrate", "--allow-mouse", "--panel-size=256x192", "--verdict-seconds=0", "--report", report},
                    dir.Path(), {"wine"}, TOUCHTEST_WINDOWS_EXE);
    std::vector<calibrate::Point> targets = calibrate::FitTargets(W, H);
    for (const calibrate::Point target : calibrate::ProofTargets(W, H)) {
        targets.push_back(target);
    }
    for (const calibrate::Point target : targets) {
        ASSERT_TRUE(WaitUntil([&] { return RingAt(x, target); }, kWineStartWait))
            << "no ring at " << target.x << ", " << target.y << "\n"
            << program.Stderr();
        x.Click(CPoint(static_cast<int>(target.x) + kOffset, static_cast<int>(target.y) + kOffset));
        ASSERT_TRUE(WaitUntil([&] { return !RingAt(x, target); }));
    }
    ASSERT_TRUE(WaitUntil([&] { return program.Stdout().find("To apply it:") != std::string::npos; }))
        << program.Stdout() << program.Stderr();
    x.Click(CPoint(W / 2, H / 2));  // closes the verdict screen
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Stderr();
    const std::string out = program.Stdout();
    EXPECT_NE(out.find("Calibration PASS: "), std::string::npos) << out;
    EXPECT_NE(out.find("This session's touch is mapped by the system"), std::string::npos) << out;
    EXPECT_NE(out.find("Tablet PC Settings"), std::string::npos) << out;
    EXPECT_EQ(out.find("LIBINPUT_CALIBRATION_MATRIX"), std::string::npos) << out;
    // The correction takes each tap back by the offset it landed at.
    const std::regex correction("in the screen's pixels: x' = ([-+0-9.]+) x ([-+0-9.]+) y ([-+0-9.]+), "
                                "y' = ([-+0-9.]+) x ([-+0-9.]+) y ([-+0-9.]+)\r?\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, correction)) << out;
    const double expected[] = {1, 0, -kOffset, 0, 1, -kOffset};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(std::stod(m[i + 1].str()), expected[i], i % 3 == 2 ? 0.6 : 0.002) << m[0];
    }

    const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const nlohmann::json& section = doc["calibration"];
    EXPECT_EQ(doc["verdict"], "pass");
    EXPECT_EQ(section["form"], "system");
    EXPECT_TRUE(section["matrix_x11"].is_null());
    EXPECT_TRUE(section["matrix_libinput"].is_null());
    EXPECT_EQ(section["applied"], false);
    EXPECT_TRUE(section["rule_file"].is_null());
}

TEST(WineCalibrate, ApplyAndWriteRuleAreRefusedBeforeAWindowOpens)
{
    for (const char* keeping : {"--apply", "--write-rule"}) {
        SCOPED_TRACE(keeping);
        XServer x(W, H);
        ASSERT_TRUE(x.Ok());
        FreshWine();
        Program program(x.Name(), {"--calibrate", "--allow-mouse", keeping}, "", {"wine"}, TOUCHTEST_WINDOWS_EXE);
        EXPECT_EQ(program.Wait(std::chrono::seconds(60)), 2);
        // One line, ended as Windows ends a line of text.
        EXPECT_EQ(program.Stderr(), std::string("touchtest: ") + keeping +
                                        " writes a matrix the system does not read: here the system maps touch "
                                        "with its own calibration (Tablet PC Settings, Calibrate...), which the "
                                        "printed figures are applied with\r\n");
    }
}
