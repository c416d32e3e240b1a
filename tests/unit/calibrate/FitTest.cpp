// The fit: known panels recovered from noisy taps, the doubtful tap, tap sets
// that determine nothing, and which corrections are plausible.
#include <gtest/gtest.h>

#include "calibrate/CalibrateTexts.h"
#include "calibrate/Calibration.h"
#include "calibrate/Fit.h"
#include "calibrate/Turns.h"
#include "tests/unit/calibrate/Distortion.h"

using namespace calibrate;
using namespace calibrate::panels;

namespace {

// One tap for each fit target, in the targets' order, so that an index into the taps is also an
// index into the fit's residuals. The noise is taken by reference and moves on with each tap.
std::vector<TapPair> TapsOn(const Affine& panel, Noise& noise)
{
    std::vector<TapPair> taps;
    for (const Point target : FitTargets(kWidth, kHeight)) {
        taps.push_back({target, noise.Add(panel.Apply(target))});
    }
    return taps;
}

// Turned or mirrored, and a little off as well.
Affine TurnedAndOff(Turn turn)
{
    // The extra shift, 2 mm right and 1.5 mm up, keeps the map from being a pure turn, so a turn
    // has to be recognised by nearness and not by equality.
    return Compose(Sitting(0, 1, 2, -1.5), TurnMap(turn, kWidth, kHeight));
}

const std::vector<Distortion>& Panels()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The scaled and sheared rows are written directly in pixels: x = 1920 becomes 1.03 *
    // 1920 - 20 = 1957.6.
    static const std::vector<Distortion> panels = {
        {"true", Affine{}},
        {"15 mm off", Sitting(0, 1, 15, -9)},
        {"scaled", Affine{{1.03, 0, -20, 0, 0.97, 12}}},
        {"sheared", Affine{{1, 0.02, -8, 0.015, 1, 3}}},
        {"turned a little", Sitting(0.5, 0.98, 3, 3)},
        {"turned 90", TurnedAndOff(Turn::kClockwise90)},
        {"turned 180", TurnedAndOff(Turn::kHalf)},
        {"turned 270", TurnedAndOff(Turn::kClockwise270)},
        {"mirrored left-right", TurnedAndOff(Turn::kMirrorLeftRight)},
        {"mirrored top-bottom", TurnedAndOff(Turn::kMirrorTopBottom)},
        {"mirrored main diagonal", TurnedAndOff(Turn::kMirrorMainDiagonal)},
        {"mirrored other diagonal", TurnedAndOff(Turn::kMirrorOtherDiagonal)},
    };
    return panels;
}

}  // namespace

TEST(CalibrateFit, RecoversEachPanelFromNoisyTaps)
{
    for (const Distortion& panel : Panels()) {
        SCOPED_TRACE(panel.name);
        // A new generator with the same seed for each panel, so a result does not depend on the
        // panel's place in the table.
        Noise noise(0.05);
        const Fit fit = FitTaps(TapsOn(panel.panel, noise), MmPerPixel());
        ASSERT_TRUE(fit.map) << CalibrateTexts{}.FitProblemText(fit.problem);
        // The fitted correction sends every crossing's true landing onto its target.
        for (const std::vector<Point>& targets : {FitTargets(kWidth, kHeight), ProofTargets(kWidth, kHeight)}) {
            // The landings here carry no noise, so the distance is the error of the fitted map
            // itself. The proof targets are included because the fit has not seen them.
            for (const Point target : targets) {
                EXPECT_LT(DistanceMm(fit.map->Apply(panel.panel.Apply(target)), target, MmPerPixel()), 0.05);
            }
        }
        // Small even noise must not make the calibration ask for a tap again.
        EXPECT_FALSE(Outlier(fit.residualsMm));
    }
}

TEST(CalibrateFit, NamesTheTurnOrMirrorAndRefusesWhatNoPanelDoes)
{
    // `turn` is compared only where the correction is plausible; for the other rows it is just a
    // filler.
    struct Case {
        std::string name;
        Affine panel;
        bool plausible;
        Turn turn;
    };
    // A third of the width is 175.68 mm, or 640 pixels, more than a screen can plausibly be off.
    // For half the size the correction sends the corner (0, 0) to 2 * 0 - 960 = -960 in x. An
    // eighth turn lies between two named turns and is near neither.
    const std::vector<Case> cases = {
        {"15 mm off", Sitting(0, 1, 15, -9), true, Turn::kNone},
        {"turned a little", Sitting(0.5, 0.98, 3, 3), true, Turn::kNone},
        {"turned 90", TurnedAndOff(Turn::kClockwise90), true, Turn::kClockwise90},
        {"turned 180", TurnedAndOff(Turn::kHalf), true, Turn::kHalf},
        {"turned 270", TurnedAndOff(Turn::kClockwise270), true, Turn::kClockwise270},
        {"mirrored left-right", TurnedAndOff(Turn::kMirrorLeftRight), true, Turn::kMirrorLeftRight},
        {"mirrored top-bottom", TurnedAndOff(Turn::kMirrorTopBottom), true, Turn::kMirrorTopBottom},
        {"main diagonal", TurnedAndOff(Turn::kMirrorMainDiagonal), true, Turn::kMirrorMainDiagonal},
        {"other diagonal", TurnedAndOff(Turn::kMirrorOtherDiagonal), true, Turn::kMirrorOtherDiagonal},
        {"a third off", Sitting(0, 1, 527.04 / 3, 0), false, Turn::kNone},
        {"turned 45", Sitting(45, 1, 0, 0), false, Turn::kNone},
        {"half the size", Sitting(0, 0.5, 0, 0), false, Turn::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten times the noise of the recovery test: naming the turn must not need precise taps.
        Noise noise(0.5);
        const Fit fit = FitTaps(TapsOn(c.panel, noise), MmPerPixel());
        ASSERT_TRUE(fit.map);
        const Plausibility judged = JudgeCorrection(*fit.map, kWidth, kHeight);
        EXPECT_EQ(judged.plausible, c.plausible) << judged.largestShare;
        if (c.plausible) {
            EXPECT_EQ(judged.turn, c.turn);
            // Only kNone has an empty text, which is how callers can tell that there is nothing to
            // say.
            EXPECT_EQ(TurnText(judged.turn).empty(), c.turn == Turn::kNone);
        }
    }
    EXPECT_EQ(TurnText(Turn::kClockwise90), "the panel is turned 90° clockwise");
}

TEST(CalibrateFit, AsksAgainOnlyForATapFarFromTheRest)
{
    const Affine panel = Sitting(0.5, 0.98, 3, 3);
    struct Case {
        std::size_t tap;
        double offMm;
        bool doubted;
    };
    // 8 mm is about 29 pixels. The last case, 1.5 mm with up to 0.3 mm of noise, lies off the rest
    // but not far enough to trouble the user again.
    for (const Case& c : {Case{4, 8.0, true}, Case{0, 6.0, true}, Case{8, 1.5, false}}) {
        SCOPED_TRACE(testing::Message() << "tap " << c.tap << " off by " << c.offMm << " mm");
        Noise noise(0.3);
        std::vector<TapPair> taps = TapsOn(panel, noise);
        // The error is added after the noise and to this one tap, converted from millimetres to
        // pixels.
        taps[c.tap].landed.x += c.offMm / MmPerPixel().x;
        const Fit fit = FitTaps(taps, MmPerPixel());
        ASSERT_TRUE(fit.map);
        const std::optional<std::size_t> outlier = Outlier(fit.residualsMm);
        // Checked before the value is read, and a wrong index fails just as a missing doubt does.
        EXPECT_EQ(outlier.has_value(), c.doubted);
        if (c.doubted) {
            EXPECT_EQ(*outlier, c.tap);
        }
    }
}

TEST(CalibrateFit, RefusesTapsThatDetermineNoMap)
{
    struct Case {
        std::string name;
        std::vector<Point> landed;
        FitProblem problem;
    };
    // An affine map has six unknowns and a tap gives two equations, so two taps are too few. The
    // one-spot landings spread over about a pixel, and the one-row landings leave their line by
    // one pixel. Both count as degenerate, so the tests need a tolerance and not exact equality.
    const std::vector<Case> cases = {
        {"two taps", {{100, 100}, {900, 500}}, FitProblem::kFewerThanThree},
        {"one spot", {{500, 500}, {500.5, 500}, {500, 501}, {501, 500.5}}, FitProblem::kOneSpot},
        {"one line", {{100, 100}, {500, 500}, {900, 900}, {1300, 1300}}, FitProblem::kOneLine},
        {"one row", {{100, 540}, {960, 541}, {1800, 540}, {1000, 540}}, FitProblem::kOneLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TapPair> taps;
        const std::vector<Point> targets = FitTargets(kWidth, kHeight);
        // The targets are well spread in themselves; only the landings are degenerate, so it is
        // these that the fit has to examine.
        for (std::size_t i = 0; i < c.landed.size(); ++i) {
            taps.push_back({targets[i], c.landed[i]});
        }
        const Fit fit = FitTaps(taps, MmPerPixel());
        EXPECT_FALSE(fit.map);
        // The problems are compared through their texts, so a mismatch prints readable sentences.
        EXPECT_EQ(CalibrateTexts{}.FitProblemText(fit.problem), CalibrateTexts{}.FitProblemText(c.problem));
    }
}
