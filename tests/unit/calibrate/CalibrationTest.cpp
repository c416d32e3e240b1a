// The calibration's sequence, tapped through as the window feeds it: the
// verdict, the retry, the refusals, going back, aborting and the timeout.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "calibrate/CalibrateTexts.h"
#include "calibrate/Calibration.h"
#include "tests/unit/calibrate/Distortion.h"

using namespace calibrate;
using namespace calibrate::panels;

namespace {

// GoogleTest builds a new fixture for each test, so each starts at the first fit tap with the same
// noise sequence.
class CalibrationRun : public ::testing::Test {
public:
    // The last two arguments are the time allowed and the starting time, both in milliseconds.
    CalibrationRun() : m_calibration(PanelScreen(), measure::Limits{}, 60000, 0) {}

    // Taps every target due on a panel sitting so, until the calibration ends
    // or `most` taps are made.
    void TapThrough(const Affine& panel, int most = 100)
    {
        // Running is checked before each tap because there is no due target once the calibration
        // has ended. A tap can end it in the middle of the count, so fewer than `most` taps may be
        // made.
        for (int i = 0; i < most && m_calibration.Running(); ++i) {
            m_calibration.OnTap(m_noise.Add(panel.Apply(*m_calibration.DueTarget())));
        }
    }

    Calibration m_calibration;
    // Up to 0.05 mm on each axis, so a landing is at most about 0.07 mm off. The generator moves
    // on with each tap and is not reset between calls of TapThrough.
    Noise m_noise{0.05};
};

}  // namespace

TEST_F(CalibrationRun, ProvesTheFitWithTapsItDidNotUse)
{
    // The shift alone is 3 mm on both axes, about 4.2 mm at the screen's middle, where the turn
    // and the scale add nothing. That is far above the noise, so the distances before and after
    // cannot be confused.
    TapThrough(Sitting(0.5, 0.98, 3, 3));
    ASSERT_EQ(m_calibration.GetState(), State::Passed) << m_calibration.Problem();
    ASSERT_EQ(m_calibration.ProofTaps().size(), 4u);
    ASSERT_EQ(m_calibration.FitPairs().size(), 9u);
    EXPECT_FALSE(m_calibration.Retried());
    for (const ProofTap& tap : m_calibration.ProofTaps()) {
        EXPECT_GT(tap.beforeMm, 2.0);
        EXPECT_LT(tap.afterMm, 0.2);
        EXPECT_EQ(tap.limitMm, 1.0);  // accuracy: no proof target is near an edge
    }
    EXPECT_LT(m_calibration.After().largestMm, 0.2);
    // The largest distance cannot be below the mean; the 1e-9 only leaves room for rounding when
    // they are equal.
    EXPECT_GT(m_calibration.Before().largestMm, m_calibration.Before().meanMm - 1e-9);
    const std::string text = m_calibration.VerdictText();
    EXPECT_EQ(text.rfind("accuracy from ", 0), 0u) << text;
    EXPECT_NE(text.find(" mm (proof taps: largest), mean from "), std::string::npos) << text;
}

// On its screen the calibration speaks the language file, its numbers in their
// places and a key the file lacks in English; stderr and the report keep English.
TEST_F(CalibrationRun, ItsScreenSpeaksTheLanguageFileAndItsReportEnglish)
{
    const std::map<std::string, std::string> file = {
        {"CALIBRATE_FIT", "Kalibrierung: Ring %1 von 9"},
        {"CALIBRATE_PROOF", "Probe: Ring %1 von 4"},
        {"CALIBRATE_VERDICT", "Genauigkeit von %1 mm auf %2 mm, Mittel von %3 mm auf %4 mm"},
        {"CALIBRATE_NO_FIT", "keine Korrektur: %1"},
        {"CALIBRATE_ONE_SPOT", "alle auf einem Fleck"},
    };
    // The lookup holds `file` by reference, so the map has to outlive `german`. A missing key
    // returns the English text it was given.
    const CalibrateTexts german([&file](const char* key, const char* english) {
        const auto found = file.find(key);
        return found == file.end() ? std::string(english) : found->second;
    });
    const Affine panel = Sitting(0.5, 0.98, 3, 3);
    EXPECT_EQ(german.Instruction(m_calibration), "Kalibrierung: Ring 1 von 9");
    // Rings are shown counting from 1, so after two taps the third is due. The remaining seven fit
    // taps then lead to the first proof ring, where the count starts again.
    TapThrough(panel, 2);
    EXPECT_EQ(german.Instruction(m_calibration), "Kalibrierung: Ring 3 von 9");
    TapThrough(panel, kFitTaps - 2);
    EXPECT_EQ(german.Instruction(m_calibration), "Probe: Ring 1 von 4");
    TapThrough(panel);
    ASSERT_EQ(m_calibration.GetState(), State::Passed) << m_calibration.Problem();
    char figures[160];
    // The expected figures come from the calibration itself, rounded to one decimal, so the test
    // checks their order in the translated sentence and not their values.
    std::snprintf(figures, sizeof figures, "%.1f mm auf %.1f mm, Mittel von %.1f mm auf %.1f mm",
                  m_calibration.Before().largestMm, m_calibration.After().largestMm, m_calibration.Before().meanMm,
                  m_calibration.After().meanMm);
    EXPECT_EQ(german.VerdictText(m_calibration), std::string("Genauigkeit von ") + figures);
    // The file has no entry for the turn, so the English wording must come back.
    EXPECT_EQ(german.TurnText(Turn::kHalf), "the panel is turned 180°");

    Calibration spot(PanelScreen(), measure::Limits{});
    while (spot.Running()) {
        spot.OnTap(Point{700, 400});
    }
    // The reason is translated by itself and then put in place of %1 in the surrounding sentence,
    // while Problem() below stays English whatever texts are loaded.
    EXPECT_EQ(german.ProblemText(spot), "keine Korrektur: alle auf einem Fleck");
    EXPECT_EQ(spot.Problem(), "the fit taps cannot determine a correction: the taps all landed on one spot");
}

TEST_F(CalibrationRun, FailsWhenTheProofTapsMissAfterTheCorrection)
{
    // The fit learns a shift of 4 mm. The proof taps then come from a panel shifted by 4 + 2 = 6
    // mm, so the correction leaves 2 mm.
    const Affine panel = Sitting(0, 1, 4, 0);
    TapThrough(panel, kFitTaps);
    ASSERT_EQ(m_calibration.GetPhase(), Phase::Proof);
    // The panel is not affine where the proof taps land: they miss by 2 mm after the correction.
    TapThrough(Compose(Sitting(0, 1, 2, 0), panel));
    // 2 mm is over the 1 mm limit, so the run fails. It is not refused, because a correction was
    // found and put to the proof.
    EXPECT_EQ(m_calibration.GetState(), State::Failed);
    EXPECT_NEAR(m_calibration.After().largestMm, 2.0, 0.1);
}

TEST_F(CalibrationRun, AsksTheDoubtfulTapAgainOnce)
{
    const Affine panel = Sitting(0, 1, 5, 5);
    TapThrough(panel, 4);
    Point off = panel.Apply(*m_calibration.DueTarget());
    // The offset is given in millimetres and the landing in pixels: 10 / 0.2745 is about 36
    // pixels.
    off.y += 10 / MmPerPixel().y;
    m_calibration.OnTap(off);  // tap 5, the middle, 10 mm from where the panel puts it
    // The doubt is raised only after all nine taps are in, because it takes the fit over the whole
    // set to show which one stands out.
    TapThrough(panel, 4);
    ASSERT_EQ(m_calibration.GetPhase(), Phase::Retry);
    // The index counts from 0, so 4 is the fifth tap, and the target due again has to be that same
    // one.
    EXPECT_EQ(m_calibration.Retried(), 4u);
    EXPECT_EQ(m_calibration.DueTarget()->x, FitTargets(kWidth, kHeight)[4].x);
    TapThrough(panel);
    EXPECT_EQ(m_calibration.GetState(), State::Passed);
    // The residual belongs to the repeated landing; had the first one stayed in the fit, it would
    // be far above 0.2 mm.
    EXPECT_LT(m_calibration.Residuals()[4], 0.2);
}

TEST_F(CalibrationRun, RefusesWithTheReason)
{
    struct Case {
        std::string name;
        std::function<Point(Point)> landing;
        std::string problem;
    };
    // The first two sets leave the map undetermined. Half the size can be fitted, but the
    // correction would have to double everything about the middle and so move the corners by half
    // the screen. In the last, a target less than 200 pixels from the left edge lands at a
    // negative x.
    const std::vector<Case> cases = {
        {"every tap on one spot",
         [](Point) {
             return Point{700, 400};
         },
         "landed on one spot"},
        {"every tap on the middle row",
         [](Point t) {
             return Point{t.x, 540};
         },
         "landed on one line"},
        {"landing in half the size", [](Point t) { return Sitting(0, 0.5, 0, 0).Apply(t); }, "more than a quarter"},
        {"a tap outside the screen",
         [](Point t) {
             return Point{t.x - 200, t.y};
         },
         "outside the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calibration calibration(PanelScreen(), measure::Limits{});
        while (calibration.Running()) {
            calibration.OnTap(c.landing(*calibration.DueTarget()));
        }
        EXPECT_EQ(calibration.GetState(), State::Refused);
        EXPECT_NE(calibration.Problem().find(c.problem), std::string::npos) << calibration.Problem();
        // A refusal comes before the proof, so no proof tap may have been recorded.
        EXPECT_TRUE(calibration.ProofTaps().empty());
    }
}

TEST_F(CalibrationRun, BackAsksTheTapBeforeAgain)
{
    const Affine panel = Sitting(0, 1, 3, 3);
    TapThrough(panel, 2);
    // Going back drops the second pair, which leaves one pair and makes index 1 due again. The
    // eight taps that follow are indexes 1 to 8, so they finish the fit.
    m_calibration.Back();
    EXPECT_EQ(m_calibration.DueIndex(), 1);
    EXPECT_EQ(m_calibration.FitPairs().size(), 1u);
    TapThrough(panel, 8);
    ASSERT_EQ(m_calibration.GetPhase(), Phase::Proof);
    m_calibration.Back();  // from the first proof tap: the last fit tap again
    EXPECT_EQ(m_calibration.GetPhase(), Phase::Fit);
    EXPECT_EQ(m_calibration.DueIndex(), 8);
    // One tap replaces the last fit tap and the other is the first proof tap. Going back now
    // removes only the proof tap and stays in the proof phase.
    TapThrough(panel, 2);
    m_calibration.Back();
    EXPECT_EQ(m_calibration.GetPhase(), Phase::Proof);
    EXPECT_EQ(m_calibration.DueIndex(), 0);
    TapThrough(panel);
    EXPECT_EQ(m_calibration.GetState(), State::Passed);
}

TEST_F(CalibrationRun, EscapeTwiceAbortsAndTheTimeoutEndsIt)
{
    // The first Escape only arms the abort, and a tap in between disarms it, so the two presses
    // must follow each other directly.
    m_calibration.Escape();
    EXPECT_TRUE(m_calibration.EscapeArmed());
    TapThrough(Affine{}, 1);
    EXPECT_FALSE(m_calibration.EscapeArmed());
    m_calibration.Escape();
    m_calibration.Escape();
    EXPECT_EQ(m_calibration.GetState(), State::Aborted);
    EXPECT_FALSE(m_calibration.DueTarget());

    // Started at 1000 with 5000 allowed, the run is due to end at 6000. The limit itself counts as
    // expired, and after the end there is no due time.
    Calibration timed(PanelScreen(), measure::Limits{}, 5000, 1000);
    EXPECT_EQ(timed.DueMs(), 6000.0);
    timed.Tick(5999);
    EXPECT_TRUE(timed.Running());
    timed.Tick(6000);
    EXPECT_EQ(timed.GetState(), State::TimedOut);
    EXPECT_FALSE(timed.DueMs());
}

TEST_F(CalibrationRun, ATurnedOrMirroredPanelCalibratesAndIsNamed)
{
    for (int i = 0; i < kTurnCount; ++i) {
        // The cast relies on the turns being numbered from 0 without gaps up to kTurnCount.
        const Turn turn = static_cast<Turn>(i);
        SCOPED_TRACE(TurnText(turn));
        Calibration calibration(PanelScreen(), measure::Limits{});
        const Affine panel = Compose(Sitting(0.5, 0.98, 3, 3), TurnMap(turn, kWidth, kHeight));
        while (calibration.Running()) {
            calibration.OnTap(m_noise.Add(panel.Apply(*calibration.DueTarget())));
        }
        EXPECT_EQ(calibration.GetState(), State::Passed) << calibration.Problem();
        // The turn must be named correctly although the panel is also turned by half a degree,
        // scaled and shifted.
        EXPECT_EQ(calibration.GetPlausibility().turn, turn);
        EXPECT_LT(calibration.After().largestMm, 0.2);
    }
}
