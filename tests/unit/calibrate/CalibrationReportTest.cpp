// The report's calibration section and what a calibration makes of the
// report's verdict and state, for a passed, a refused and an aborted one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calibrate/CalibrationReport.h"
#include "tests/unit/calibrate/Distortion.h"

using namespace calibrate;
using namespace calibrate::panels;

TEST(CalibrationReport, TheSectionHoldsEveryTapAndTheAdditionsTheVerdict)
{
    const measure::Session session{PanelScreen()};
    const Affine panel = Sitting(0, 1, 5, 5);
    Calibration passed(PanelScreen(), measure::Limits{});
    // DueTarget holds a value only while the calibration runs, so the loop condition is what makes
    // the dereference valid.
    while (passed.Running()) {
        Point landed = panel.Apply(*passed.DueTarget());
        // Four stored pairs mean that the fifth tap is due. Its 40 pixels are 40 * 0.2745 = 10.98
        // mm. When the tap is asked again the phase is no longer Fit, so the second landing is
        // true to the panel and the run can pass.
        if (passed.FitPairs().size() == 4 && passed.GetPhase() == Phase::Fit) {
            landed.y += 40;  // 11 mm off: asked again
        }
        passed.OnTap(landed);
    }
    ASSERT_EQ(passed.GetState(), State::Passed);
    Outcome outcome{"ELAN Touchscreen", "x11", kIdentityMatrix, kIdentityLibinput, true, std::nullopt, std::nullopt};
    const nlohmann::json section = nlohmann::json::parse(CalibrationJson(passed, outcome));
    EXPECT_EQ(section["device"], "ELAN Touchscreen");
    EXPECT_EQ(section["state"], "passed");
    EXPECT_TRUE(section["problem"].is_null());
    EXPECT_EQ(section["matrix_x11"].size(), 9u);
    EXPECT_EQ(section["matrix_libinput"].size(), 6u);
    ASSERT_EQ(section["fit_taps"].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(section["fit_taps"][i]["asked_again"], i == 4) << i;
    }
    // The section shows the repeated landing, not the rejected one. The comparison is exact, so
    // the JSON must carry the number with full precision.
    EXPECT_EQ(section["fit_taps"][4]["landed"][1].get<double>(), passed.FitPairs()[4].landed.y);
    ASSERT_EQ(section["proof_taps"].size(), 4u);
    EXPECT_EQ(section["proof_taps"][0]["limit_mm"], 1.0);
    EXPECT_DOUBLE_EQ(section["after_mm"]["largest"].get<double>(), passed.After().largestMm);
    EXPECT_EQ(section["applied"], true);
    EXPECT_TRUE(section["rule_file"].is_null());
    const report::ReportAdditions additions =
        CalibrationAdditions(passed, outcome, session, report::EndState::kComplete);
    EXPECT_EQ(additions.verdict, "pass");
    EXPECT_EQ(additions.state, report::EndState::kComplete);
    ASSERT_EQ(additions.members.size(), 1u);
    EXPECT_EQ(additions.members[0].first, "calibration");

    Calibration refused(PanelScreen(), measure::Limits{});
    // The landing ignores the target, so the fit has nothing to work with and the run ends as
    // refused.
    while (refused.Running()) {
        refused.OnTap({300, 300});
    }
    const nlohmann::json none = nlohmann::json::parse(CalibrationJson(refused, Outcome{}));
    EXPECT_EQ(none["state"], "refused");
    EXPECT_NE(none["problem"].get<std::string>().find("one spot"), std::string::npos);
    // Without a correction the matrix and the distances are null, not zero, since a zero would
    // read as a perfect result.
    EXPECT_TRUE(none["matrix_x11"].is_null());
    EXPECT_TRUE(none["before_mm"].is_null());
    EXPECT_TRUE(none["fit_taps"][0]["residual_mm"].is_null());
    EXPECT_EQ(CalibrationAdditions(refused, Outcome{}, session, report::EndState::kComplete).verdict, "fail");

    Calibration aborted(PanelScreen(), measure::Limits{});
    aborted.Abort();
    // The caller passes kComplete, but the abort overrides it and the verdict is incomplete, not
    // fail. A lost display, passed in below, is kept: it tells more than the abort that followed
    // from it.
    const report::ReportAdditions gone = CalibrationAdditions(aborted, Outcome{}, session, report::EndState::kComplete);
    EXPECT_EQ(gone.verdict, "incomplete");
    EXPECT_EQ(gone.state, report::EndState::kAborted);
    EXPECT_EQ(CalibrationAdditions(aborted, Outcome{}, session, report::EndState::kDisplayLost).state,
              report::EndState::kDisplayLost);
}
