// --calibrate end to end on a real X server: XTest clicks land through a
// known distortion on a pointer that carries the matrix (the server's XTest
// pointer, with --allow-mouse and --device), the printed matrix undoes it,
// --apply writes it and another client reads it back, and the printed old
// matrix restores it; refusals leave the matrix as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "calibrate/Calibration.h"
#include "tests/e2e/XSession.h"
#include "tests/support/TempDir.h"

// Last: Xlib's macros (None, Status) would clash with names above.
#include "tests/e2e/XInputDevices.h"

using namespace e2e;

namespace {

constexpr int W = 1280, H = 720;
constexpr double kPixelsPerMm = 4;  // --panel-size=320x180
constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kTarget = 0x00E6FF;

// The numbers after the ": " of the line of `text` that `prefix` begins (up to nine).
std::vector<float> NumbersAfter(const std::string& text, const std::string& prefix)
{
    std::vector<float> values;
    const std::size_t at = text.find(prefix);
    const std::size_t colon = prefix.empty() ? 0 : text.find(": ", at);
    if (at == std::string::npos || colon == std::string::npos) {
        return values;
    }
    const std::size_t from = prefix.empty() ? 0 : colon + 2;
    std::istringstream line(text.substr(from, text.find('\n', from) - from));
    float v;
    while (values.size() < 9 && line >> v) {
        values.push_back(v);
    }
    return values;
}

// The panel: 3 mm off right and down, scaled 0.98 and turned 0.5 degrees
// about the middle; XTest then puts the pointer on the nearest whole pixel.
calibrate::Point Distorted(calibrate::Point target)
{
    const double c = std::cos(0.5 * kPi / 180) * 0.98, s = std::sin(0.5 * kPi / 180) * 0.98;
    const double dx = target.x - W / 2.0, dy = target.y - H / 2.0;
    return {W / 2.0 + c * dx - s * dy + 3 * kPixelsPerMm, H / 2.0 + s * dx + c * dy + 3 * kPixelsPerMm};
}

CPoint Landing(calibrate::Point target)
{
    const calibrate::Point exact = Distorted(target);
    return CPoint(static_cast<int>(std::lround(exact.x)), static_cast<int>(std::lround(exact.y)));
}

class CalibrateX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ok());
        pointer = DeviceNamed(x.Connection(), "Virtual core XTEST pointer");
        ASSERT_NE(pointer, 0);
    }

    std::vector<std::string> Arguments(std::vector<std::string> more) const
    {
        std::vector<std::string> args{
            "--calibrate",          "--allow-mouse",       "--device", std::to_string(pointer),
            "--panel-size=320x180", "--verdict-seconds=0", "--report", report};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Waits for the ring round `target`, then clicks where the panel puts a tap aimed at it.
    void TapAt(calibrate::Point target, CPoint landed)
    {
        // The ring's rightmost pixel, 5 mm right of the target.
        const int ringX = static_cast<int>(std::lround(target.x + 5 * kPixelsPerMm));
        const int ringY = static_cast<int>(target.y);
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<std::uint32_t> px = x.Grab(RECT{ringX - 2, ringY - 1, ringX + 2, ringY + 1});
            return std::find(px.begin(), px.end(), kTarget) != px.end();
        })) << "no ring at "
            << target.x << ", " << target.y;
        x.Click(landed);
        // Gone from there once the click was taken.
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<std::uint32_t> px = x.Grab(RECT{ringX - 2, ringY - 1, ringX + 2, ringY + 1});
            return std::find(px.begin(), px.end(), kTarget) == px.end();
        }));
    }

    void TapThrough(const std::function<CPoint(calibrate::Point)>& landing)
    {
        for (const calibrate::Point target : calibrate::FitTargets(W, H)) {
            TapAt(target, landing(target));
        }
        for (const calibrate::Point target : calibrate::ProofTargets(W, H)) {
            TapAt(target, landing(target));
        }
    }

    XServer x{W, H};
    int pointer = 0;
    testing_support::TempDir dir;
    std::string report = dir.Path() + "/calibration.json";
};

}  // namespace

TEST_F(CalibrateX, ApplyWritesTheProvenMatrixAndTheOldOneRestoresIt)
{
    const std::vector<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(MatrixSeenBy(x.Connection(), pointer), identity);
    Program program(x.Name(), Arguments({"--apply"}));
    TapThrough(Landing);
    ASSERT_TRUE(WaitUntil([&] { return program.Stdout().find("Applied for this X session") != std::string::npos; }))
        << program.Stdout() << program.Stderr();
    x.Click(CPoint(W / 2, H / 2));  // closes the verdict screen
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    const std::string out = program.Stdout();
    EXPECT_NE(out.find("Calibration PASS: accuracy from "), std::string::npos) << out;
    EXPECT_NE(out.find("This session's touch goes through the X server"), std::string::npos) << out;
    EXPECT_NE(out.find("Option \"TransformationMatrix\""), std::string::npos) << out;

    // The matrix printed is the one the server holds, and it undoes the
    // distortion within half a pixel at every crossing.
    const std::vector<float> printed = NumbersAfter(out, "Coordinate Transformation Matrix for ");
    const std::vector<float> applied = NumbersAfter(out, "Applied for this X session: ");
    ASSERT_EQ(printed.size(), 9u) << out;
    EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), printed);
    EXPECT_EQ(applied, printed);
    for (const std::vector<calibrate::Point>& targets : {calibrate::FitTargets(W, H), calibrate::ProofTargets(W, H)}) {
        for (const calibrate::Point t : targets) {
            const calibrate::Point landed = Distorted(t);
            const double u = landed.x / W, v = landed.y / H;
            EXPECT_NEAR((printed[0] * u + printed[1] * v + printed[2]) * W, t.x, 0.5);
            EXPECT_NEAR((printed[3] * u + printed[4] * v + printed[5]) * H, t.y, 0.5);
        }
    }

    // Said before it was written: the old matrix and the command that restores it.
    const std::size_t old = out.find("Old Coordinate Transformation Matrix of ");
    ASSERT_NE(old, std::string::npos);
    EXPECT_LT(old, out.find("Applied for this X session"));
    const std::regex restore("To restore it: xinput set-prop " + std::to_string(pointer) +
                             " \"Coordinate Transformation Matrix\" ([-0-9. e]+)\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(out, match, restore)) << out;
    const std::vector<float> restored = NumbersAfter(match[1].str(), "");
    EXPECT_EQ(restored, identity);
    SetMatrixAs(x.Connection(), pointer, restored);
    EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), identity);

    const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const nlohmann::json& section = doc["calibration"];
    EXPECT_EQ(doc["verdict"], "pass");
    EXPECT_EQ(section["state"], "passed");
    EXPECT_EQ(section["form"], "x11");
    EXPECT_EQ(section["applied"], true);
    EXPECT_EQ(section["fit_taps"].size(), 9u);
    EXPECT_EQ(section["proof_taps"].size(), 4u);
    EXPECT_EQ(section["matrix_x11"].size(), 9u);
    EXPECT_EQ(section["matrix_libinput"].size(), 6u);
    EXPECT_TRUE(section["rule_file"].is_null());
    EXPECT_GT(section["before_mm"]["largest"].get<double>(), 2.0);
    EXPECT_LT(section["after_mm"]["largest"].get<double>(), 0.3);
    // Quick taps are what the calibration asks for, not blips of a faulty panel.
    EXPECT_TRUE(doc["health"]["blips"].empty()) << doc["health"].dump();
}

TEST_F(CalibrateX, RefusalsNameTheProblemAndLeaveTheMatrix)
{
    const std::vector<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    {
        // Every tap on one spot: refused at the fit, nothing applied.
        Program program(x.Name(), Arguments({"--apply"}));
        for (const calibrate::Point target : calibrate::FitTargets(W, H)) {
            TapAt(target, CPoint(W / 3 + static_cast<int>(target.x) % 2, H / 3));
        }
        ASSERT_TRUE(WaitUntil([&] { return program.Stderr().find("refused") != std::string::npos; }));
        x.Click(CPoint(W / 2, H / 2));
        EXPECT_EQ(program.Wait(), 1);
        EXPECT_EQ(program.Stderr(),
                  "touchtest: calibration refused: the fit taps cannot determine a correction: the taps all landed "
                  "on one spot; nothing was applied\n");
        EXPECT_EQ(program.Stdout().find("Applied"), std::string::npos);
        EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), identity);
        const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
        EXPECT_EQ(doc["calibration"]["state"], "refused");
        EXPECT_EQ(doc["verdict"], "fail");
        EXPECT_TRUE(doc["calibration"]["matrix_x11"].is_null());
    }
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string stderrLine;
    };
    const std::vector<Case> cases = {
        {{"--calibrate", "--device", "9999"},
         4,
         "touchtest: no touch device with the id '9999' (touchtest --list-screens lists the touch devices)\n"},
        {{"--calibrate"},
         4,
         "touchtest: no touch screen here to map (touchtest --list-screens lists the touch devices)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        Program program(x.Name(), c.arguments);
        EXPECT_EQ(program.Wait(), c.status);
        EXPECT_EQ(program.Stderr(), c.stderrLine);
        EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), identity);
    }
    // A current matrix that folds the device onto a line: nothing can be composed with it.
    const std::vector<float> folded{1, 1, 0, 1, 1, 0, 0, 0, 1};
    SetMatrixAs(x.Connection(), pointer, folded);
    Program program(x.Name(), {"--calibrate", "--apply", "--device", std::to_string(pointer)});
    EXPECT_EQ(program.Wait(), 4);
    EXPECT_EQ(program.Stderr(), "touchtest: 'X input device " + std::to_string(pointer) + "' (id " +
                                    std::to_string(pointer) +
                                    ") has a Coordinate Transformation Matrix that maps it nowhere on the "
                                    "desktop (1 1 0 1 1 0 0 0 1); map it to a screen first (touchtest --map-touch)\n");
    EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), folded);
}

// With the report on standard output, the calibration's lines go to standard
// error, so that what a script reads is the report alone.
TEST_F(CalibrateX, AReportOnStandardOutputKeepsItWhole)
{
    Program program(x.Name(), {"--calibrate", "--allow-mouse", "--device", std::to_string(pointer),
                               "--panel-size=320x180", "--verdict-seconds=0", "--report", "-"});
    TapThrough(Landing);
    ASSERT_TRUE(WaitUntil([&] {
        return program.Stderr().find("Option \"TransformationMatrix\"") != std::string::npos;
    })) << program.Stderr();
    x.Click(CPoint(W / 2, H / 2));
    EXPECT_EQ(program.Wait(), 0) << program.Stderr();
    const nlohmann::json doc = nlohmann::json::parse(program.Stdout(), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << program.Stdout();
    EXPECT_EQ(doc["calibration"]["state"], "passed");
    EXPECT_EQ(doc["calibration"]["applied"], false);
    EXPECT_EQ(program.Stderr().rfind("Calibration PASS: accuracy from ", 0), 0u) << program.Stderr();
}

TEST_F(CalibrateX, EscapeTwiceAbortsAndAScreenThatIsNotThereRefuses)
{
    {
        Program program(x.Name(), Arguments({"--apply"}));
        const calibrate::Point first = calibrate::FitTargets(W, H)[0];
        TapAt(first, Landing(first));
        x.PressKey("Escape");
        x.PressKey("Escape");
        EXPECT_EQ(program.Wait(), 3) << program.Stderr();
        EXPECT_EQ(program.Stdout(), "Calibration aborted: nothing was applied\n");
        const nlohmann::json doc = nlohmann::json::parse(testing_support::ReadFile(report), nullptr, false);
        EXPECT_EQ(doc["state"], "aborted");
        EXPECT_EQ(doc["verdict"], "incomplete");
        EXPECT_EQ(doc["calibration"]["fit_taps"].size(), 1u);
        EXPECT_EQ(MatrixSeenBy(x.Connection(), pointer), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    }
    Program program(x.Name(), Arguments({"-3"}));
    EXPECT_EQ(program.Wait(), 4);
    EXPECT_EQ(program.Stderr().rfind("touchtest: no screen -3 to calibrate; ", 0), 0u) << program.Stderr();
    EXPECT_EQ(program.Stderr().find('\n'), program.Stderr().size() - 1) << program.Stderr();
}
