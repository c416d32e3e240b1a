// --calibrate with real touch under a compositor of its own, natively on
// Wayland and through XWayland: touches go in through a known distortion
// (the panel 3 mm off, scaled 0.98, turned 0.5 degrees), the printed libinput
// matrix undoes it within half a pixel at every crossing, and a guided check
// whose touches the rig passes through that matrix first, as libinput would,
// passes with an accuracy limit of 0.3 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "calibrate/Calibration.h"
#include "check/Steps.h"
#include "pattern/PatternGeometry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/support/TempDir.h"

using namespace e2e;
using namespace std::chrono_literals;

namespace {

constexpr int W = 1280, H = 720;
constexpr double kPixelsPerMm = 4;  // --panel-size=320x180
constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kTarget = 0x00E6FF;
constexpr std::uint32_t kVerdictBack = 0x101010;

using Matrix6 = std::array<double, 6>;

calibrate::Point Distorted(calibrate::Point target)
{
    const double c = std::cos(0.5 * kPi / 180) * 0.98, s = std::sin(0.5 * kPi / 180) * 0.98;
    const double dx = target.x - W / 2.0, dy = target.y - H / 2.0;
    return {W / 2.0 + c * dx - s * dy + 3 * kPixelsPerMm, H / 2.0 + s * dx + c * dy + 3 * kPixelsPerMm};
}

// libinput's matrix over the device's normalised coordinates, the output covering it whole.
calibrate::Point ThroughMatrix(const Matrix6& m, calibrate::Point device)
{
    const double u = device.x / W, v = device.y / H;
    return {(m[0] * u + m[1] * v + m[2]) * W, (m[3] * u + m[4] * v + m[5]) * H};
}

CPoint Whole(calibrate::Point p)
{
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

class CalibrateByTouch : public ::testing::TestWithParam<Driver> {
protected:
    // Taps each target where the panel puts it, once its ring shows.
    void TapThrough(SessionProgram& program)
    {
        std::vector<calibrate::Point> targets = calibrate::FitTargets(W, H);
        for (const calibrate::Point t : calibrate::ProofTargets(W, H)) {
            targets.push_back(t);
        }
        for (const calibrate::Point t : targets) {
            const CPoint ring(static_cast<int>(std::lround(t.x + 5 * kPixelsPerMm)), static_cast<int>(t.y));
            const auto ringShows = [&] {
                const std::vector<std::uint32_t> px =
                    session.Grab(RECT{ring.x - 2, ring.y - 1, ring.x + 2, ring.y + 1});
                return std::find(px.begin(), px.end(), kTarget) != px.end();
            };
            ASSERT_TRUE(WaitUntil(ringShows)) << program.Stderr();
            session.Tap(Whole(Distorted(t)));
            session.Sync();
            ASSERT_TRUE(WaitUntil([&] { return !ringShows(); })) << program.Stderr();
        }
    }

    // Every line, crossing and the hold, each touch passed through the panel's
    // distortion and then `matrix`, as the compositor would receive it.
    void CheckThrough(const Matrix6& matrix)
    {
        const auto corrected = [&](CPoint p) {
            return Whole(ThroughMatrix(matrix, Distorted({1.0 * p.x, 1.0 * p.y})));
        };
        const auto shown = [&](const std::function<void()>& input) {
            const std::vector<std::uint32_t> before = session.Grab(RECT{0, 0, W, H});
            input();
            session.Sync();
            EXPECT_TRUE(WaitUntil([&] { return session.Grab(RECT{0, 0, W, H}) != before; }));
        };
        for (const pattern::ReferenceLine& line : lines) {
            const bool vertical = line.axis == pattern::Axis::Vertical;
            std::vector<CPoint> points;
            for (int along = 10; along < (vertical ? H : W) - 10; along += 6) {
                points.push_back(corrected(vertical ? CPoint(line.position, along) : CPoint(along, line.position)));
            }
            shown([&] { session.Stroke(1, points); });
        }
        const auto steps = check::CheckSteps(W, H, 10);
        for (int i = 0; i < check::kTapSteps; ++i) {
            const measure::Crossing at = steps[static_cast<std::size_t>(check::kLineSteps + i)].target;
            shown([&] { session.Tap(corrected(CPoint(at.x, at.y))); });
        }
        session.Down(1, corrected(CPoint(W / 2, H / 2)));
        session.Sync();
        std::this_thread::sleep_for(3300ms);  // the hold itself
        session.Up(1);
        session.Sync();
    }

    WestonSession session{{{W, H}}};
    testing_support::TempDir dir;
    std::string report = dir.File("calibration.json");
    std::array<pattern::ReferenceLine, pattern::kReferenceLineCount> lines = pattern::ReferenceLines(W, H, 10);
};

std::string DriverCase(const ::testing::TestParamInfo<Driver>& info)
{
    return DriverName(info.param);
}

}  // namespace

TEST_P(CalibrateByTouch, TheLibinputMatrixUndoesTheDistortionAndACheckThroughItPasses)
{
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    {
        // The compositor maps touch here: there is no X matrix to write, and no window opens.
        SessionProgram refused(session, GetParam(), {"--calibrate", "--apply"});
        EXPECT_EQ(refused.Wait(), 2);
        EXPECT_NE(refused.Stderr().find("touchtest: --apply writes the X server's matrix, and the X server does not "
                                        "map touch here; the libinput matrix the calibration prints goes into a udev "
                                        "rule instead\n"),
                  std::string::npos)
            << refused.Stderr();
    }
    Matrix6 matrix{};
    {
        SessionProgram program(session, GetParam(),
                               {"--calibrate", "--panel-size=320x180", "--verdict-seconds=0", "--report", report});
        TapThrough(program);
        LineReader out(program.StdoutFd());
        std::string all;
        const std::string key = "LIBINPUT_CALIBRATION_MATRIX=\"";
        while (const std::optional<std::string> line = out.Next(10s)) {
            all += *line + "\n";
            if (line->rfind(key, 0) == 0) {
                std::istringstream numbers(line->substr(key.size()));
                for (double& v : matrix) {
                    numbers >> v;
                }
                break;
            }
        }
        EXPECT_NE(all.find("Calibration PASS: accuracy from "), std::string::npos) << all;
        EXPECT_NE(all.find("This session's touch goes through libinput"), std::string::npos) << all;
        EXPECT_EQ(all.find("Coordinate Transformation Matrix for"), std::string::npos) << all;
        ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; }));
        session.Tap(CPoint(W / 2, H / 2));
        ASSERT_EQ(program.Wait(), 0) << program.Stderr();
    }
    for (const std::vector<calibrate::Point>& targets : {calibrate::FitTargets(W, H), calibrate::ProofTargets(W, H)}) {
        for (const calibrate::Point t : targets) {
            const calibrate::Point undone = ThroughMatrix(matrix, Distorted(t));
            EXPECT_NEAR(undone.x, t.x, 0.5);
            EXPECT_NEAR(undone.y, t.y, 0.5);
        }
    }
    const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc["calibration"]["form"], "libinput");
    EXPECT_TRUE(doc["calibration"]["matrix_x11"].is_null());
    const Matrix6 reported = doc["calibration"]["matrix_libinput"].get<Matrix6>();
    for (std::size_t i = 0; i < matrix.size(); ++i) {
        EXPECT_NEAR(reported[i], matrix[i], 1e-8) << i;  // printed to nine significant digits
    }
    EXPECT_EQ(doc["calibration"]["applied"], false);

    const std::string checkReport = dir.File("check.json");
    SessionProgram check(session, GetParam(),
                         {"--check", "--contacts=0", "--panel-size=320x180", "--verdict-seconds=0", "--limit",
                          "accuracy=0.3", "--limit", "accuracy_edge=0.3", "--report", checkReport});
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(lines[0].position, H / 3)) == kTarget; })) << check.Stderr();
    CheckThrough(matrix);
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << check.Stderr();
    session.Tap(CPoint(W / 2, H / 2));
    EXPECT_EQ(check.Wait(), 0) << check.Stderr();
    const nlohmann::json checked = nlohmann::json::parse(testing_support::ReadFile(checkReport), nullptr, false);
    EXPECT_EQ(checked["verdict"], "pass") << checked["steps"].dump();
}

// A panel udev already holds a calibration for (the fake udev database's
// LIBINPUT_CALIBRATION_MATRIX): the touches the compositor passes on have been
// through it, and the new matrix is the fit after it, for the device's own
// coordinates. --write-rule keeps that matrix as the device's rule, matched by
// its ID_PATH, and the report names the device and the file.
TEST_P(CalibrateByTouch, ACurrentMatrixIsComposedWithAndTheRuleKeepsTheNewOne)
{
    ASSERT_TRUE(session.Ok()) << session.Diagnostics();
    const Matrix6 current{1.02, 0, -0.01, 0, 0.98, 0.015};  // as tests/fixtures/udev/one-screen.umockdev has it
    const std::string rules = dir.File("rules.d");
    std::filesystem::create_directory(rules);
    SessionProgram program(session, GetParam(),
                           {"-d", TOUCHTEST_SOURCE_DIR "/tests/fixtures/udev/one-screen.umockdev", "--",
                            TOUCHTEST_BINARY, "--calibrate", "--write-rule=" + rules, "--panel-size=320x180",
                            "--verdict-seconds=0", "--report", report},
                           UMOCKDEV_RUN);
    TapThrough(program);
    ASSERT_TRUE(WaitUntil([&] { return session.At(CPoint(5, 5)) == kVerdictBack; })) << program.Stderr();
    session.Tap(CPoint(W / 2, H / 2));
    ASSERT_EQ(program.Wait(), 0) << program.Stderr();

    const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const nlohmann::json& calibration = doc["calibration"];
    EXPECT_EQ(calibration["udev"]["id_path"], "pci-0000:00:14.0-usb-0:1:1.0");
    const Matrix6 composed = calibration["matrix_libinput"].get<Matrix6>();
    // What the device itself reports for a target is the point the current
    // matrix takes to where the panel puts it; the new matrix takes it home.
    const double det = current[0] * current[4] - current[1] * current[3];
    const auto raw = [&](calibrate::Point shown) {
        const double u = shown.x / W - current[2], v = shown.y / H - current[5];
        return calibrate::Point{(current[4] * u - current[1] * v) / det * W, (current[0] * v - current[3] * u) / det * H};
    };
    for (const calibrate::Point t : calibrate::ProofTargets(W, H)) {
        const calibrate::Point home = ThroughMatrix(composed, raw(Distorted(t)));
        EXPECT_NEAR(home.x, t.x, 0.5);
        EXPECT_NEAR(home.y, t.y, 0.5);
    }
    const std::string file = rules + "/99-touchtest-calibration-pci-0000_00_14.0-usb-0_1_1.0.rules";
    ASSERT_TRUE(calibration["rule_file"].is_string()) << program.Stderr();
    EXPECT_EQ(calibration["rule_file"], file);
    const std::string rule = testing_support::ReadFile(file);
    EXPECT_NE(rule.find("ENV{ID_PATH}==\"pci-0000:00:14.0-usb-0:1:1.0\""), std::string::npos) << rule;
    EXPECT_NE(rule.find("ENV{LIBINPUT_CALIBRATION_MATRIX}=\""), std::string::npos) << rule;
}

INSTANTIATE_TEST_SUITE_P(Drivers, CalibrateByTouch, ::testing::Values(Driver::XWayland, Driver::Wayland), DriverCase);
