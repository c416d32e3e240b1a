// Where a calibration goes: the composition both forms are built of, the X
// server's matrix and libinput's, each the fit composed with what the device
// holds, proven by where they put each target's landing; and a second
// calibration of a corrected panel.
#include <gtest/gtest.h>

#include "calibrate/Calibration.h"
#include "calibrate/Forms.h"
#include "tests/unit/calibrate/Distortion.h"

using namespace calibrate;
using namespace calibrate::panels;

namespace {

Point Apply(const Matrix& m, Point p)
{
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

// The desktop: a 1280 x 1024 screen, then ours to its right, lower down.
constexpr RECT kDesktop{0, 0, 3200, 1280};
constexpr RECT kScreen{1280, 200, 1280 + kWidth, 200 + kHeight};

// The matrix that maps the device onto our screen, turned as given: device
// fractions to desktop fractions.
Matrix OntoScreen(Turn turn)
{
    const Affine toDesktop = ScaleThenMove(1.0 * kWidth / 3200, 1.0 * kHeight / 1280, 1280.0 / 3200, 200.0 / 1280);
    const Affine unitTurn = Compose(ScaleThenMove(1.0 / kWidth, 1.0 / kHeight),
                                    Compose(*Invert(TurnMap(turn, kWidth, kHeight)), ScaleThenMove(kWidth, kHeight)));
    return ToMatrix(Compose(toDesktop, unitTurn));
}

// Where the X server puts a device position under `m`, in our window's client pixels.
Point ClientX11(const Matrix& m, Point device)
{
    const Point desktop = Apply(m, device);
    return {desktop.x * 3200 - 1280, desktop.y * 1280 - 200};
}

Fit FitOn(const std::function<Point(Point)>& landing)
{
    std::vector<TapPair> taps;
    for (const Point target : FitTargets(kWidth, kHeight)) {
        taps.push_back({target, landing(target)});
    }
    return FitTaps(taps, MmPerPixel());
}

}  // namespace

// The panel's own error, device position to where it should be: off, scaled
// and turned a little, in device fractions.
const Affine kPanelError = Compose(ScaleThenMove(1.0 / kWidth, 1.0 / kHeight),
                                   Compose(Sitting(0.5, 0.98, 3, 3), ScaleThenMove(kWidth, kHeight)));

// The one composition both forms are built of: `outer` after `inner` maps a
// point as the two would in turn, and the identity changes nothing.
TEST(CalibrateForms, ComposingMapsAPointAsTheTwoInTurn)
{
    const Affine inner{{0, -1, 1, 1, 0, 0}};  // a quarter turn of the unit square
    const Affine outer{{1.02, 0.01, -0.03, -0.02, 0.97, 0.04}};
    const Affine both = Compose(outer, inner);
    for (const Point p : {Point{0, 0}, Point{1, 0}, Point{0.3, 0.8}, Point{1, 1}}) {
        const Point expected = outer.Apply(inner.Apply(p));
        EXPECT_NEAR(both.Apply(p).x, expected.x, 1e-12);
        EXPECT_NEAR(both.Apply(p).y, expected.y, 1e-12);
    }
    EXPECT_EQ(Compose(Affine{kIdentityLibinput}, outer).m, outer.m);
    EXPECT_EQ(Compose(outer, Affine{kIdentityLibinput}).m, outer.m);
}

TEST(CalibrateForms, X11MatrixPutsEachLandingOnItsTargetKeepingTheMapping)
{
    for (const Turn turn : {Turn::kNone, Turn::kClockwise90, Turn::kMirrorLeftRight}) {
        SCOPED_TRACE(TurnText(turn));
        const Matrix current = OntoScreen(turn);
        // A tap at target t touches the device at d, where the current matrix puts it off target.
        const auto device = [&](Point t) {
            const Point unitTarget{t.x / kWidth, t.y / kHeight};
            const Matrix onScreen = OntoScreen(turn);
            const Point desktopTarget{(unitTarget.x * kWidth + 1280) / 3200, (unitTarget.y * kHeight + 200) / 1280};
            return kPanelError.Apply(Apply(*Invert(onScreen), desktopTarget));
        };
        const Fit fit = FitOn([&](Point t) { return ClientX11(current, device(t)); });
        ASSERT_TRUE(fit.map);
        const std::optional<Matrix> composed = ComposeX11(*fit.map, current, kScreen, kDesktop);
        ASSERT_TRUE(composed);
        EXPECT_TRUE(IsAffine(*composed));
        EXPECT_TRUE(MapsOntoDesktop(*composed));
        for (const std::vector<Point>& targets : {FitTargets(kWidth, kHeight), ProofTargets(kWidth, kHeight)}) {
            for (const Point target : targets) {
                const Point landed = ClientX11(*composed, device(target));
                EXPECT_NEAR(landed.x, target.x, 0.01);
                EXPECT_NEAR(landed.y, target.y, 0.01);
            }
        }
    }
    EXPECT_FALSE(ComposeX11(Affine{}, Matrix{1, 0, 0, 2, 0, 0, 0, 0, 1}, kScreen, kDesktop));
    EXPECT_FALSE(ComposeX11(Affine{}, kIdentityMatrix, RECT{0, 0, 0, 0}, kDesktop));
}

TEST(CalibrateForms, LibinputMatrixPutsEachLandingOnItsTargetAfterTheCurrentOne)
{
    // libinput's matrix for a panel turned 90 degrees, as users set it, and the identity.
    for (const LibinputMatrix current : {kIdentityLibinput, LibinputMatrix{0, -1, 1, 1, 0, 0}}) {
        SCOPED_TRACE(LibinputText(current));
        const auto client = [&](const LibinputMatrix& m, Point device) {
            const Point unit = Affine{m}.Apply(device);
            return Point{unit.x * kWidth, unit.y * kHeight};
        };
        const std::optional<Affine> undo = Invert(Affine{current});
        const auto device = [&](Point t) { return kPanelError.Apply(undo->Apply({t.x / kWidth, t.y / kHeight})); };
        const Fit fit = FitOn([&](Point t) { return client(current, device(t)); });
        ASSERT_TRUE(fit.map);
        const LibinputMatrix composed = ComposeLibinput(*fit.map, current, kWidth, kHeight);
        for (const Point target : ProofTargets(kWidth, kHeight)) {
            const Point landed = client(composed, device(target));
            EXPECT_NEAR(landed.x, target.x, 0.01);
            EXPECT_NEAR(landed.y, target.y, 0.01);
        }
    }
    EXPECT_EQ(LibinputText(kIdentityLibinput), "1 0 0 0 1 0");
    EXPECT_EQ(LibinputText({1.5, -0.25, 0.125, 0, 1e-10, -0.0}), "1.5 -0.25 0.125 0 1e-10 0");
}

TEST(CalibrateForms, ASecondCalibrationOfACorrectedPanelFindsTheIdentity)
{
    Noise noise(0.05, 7);
    const Fit first = FitOn([&](Point t) { return noise.Add(Sitting(0.5, 0.98, 3, 3).Apply(t)); });
    ASSERT_TRUE(first.map);
    const LibinputMatrix once = ComposeLibinput(*first.map, kIdentityLibinput, kWidth, kHeight);
    // The panel as corrected: libinput applies the first matrix to what it reports.
    const Fit second = FitOn([&](Point t) {
        const Point device = Compose(ScaleThenMove(1.0 / kWidth, 1.0 / kHeight), Sitting(0.5, 0.98, 3, 3)).Apply(t);
        const Point unit = Affine{once}.Apply(device);
        return noise.Add({unit.x * kWidth, unit.y * kHeight});
    });
    ASSERT_TRUE(second.map);
    // Within the taps' noise: the second fit moves no crossing by more than
    // 0.1 mm, and leaves the composed matrix where the first put it.
    const LibinputMatrix twice = ComposeLibinput(*second.map, once, kWidth, kHeight);
    for (const std::vector<Point>& targets : {FitTargets(kWidth, kHeight), ProofTargets(kWidth, kHeight)}) {
        for (const Point t : targets) {
            EXPECT_LT(DistanceMm(second.map->Apply(t), t, MmPerPixel()), 0.1);
            const Point unit{t.x / kWidth, t.y / kHeight};
            const Point a = Affine{once}.Apply(unit), b = Affine{twice}.Apply(unit);
            EXPECT_LT(DistanceMm({a.x * kWidth, a.y * kHeight}, {b.x * kWidth, b.y * kHeight}, MmPerPixel()), 0.1);
        }
    }
    EXPECT_EQ(JudgeCorrection(*second.map, kWidth, kHeight).turn, Turn::kNone);
}
