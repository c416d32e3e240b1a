// The report's "calibration" section: the device, both matrices, every fit
// and proof tap, the errors before and after, and what was done with them.
#pragma once

#include <optional>
#include <string>

#include "calibrate/Calibration.h"
#include "calibrate/Forms.h"
#include "calibrate/LibinputDevice.h"
#include "measure/Session.h"
#include "report/Report.h"

namespace calibrate {

// What became of a calibration beyond its taps.
struct Outcome {
    std::string device;                      // the device's name, as the window system gives it; empty if unknown
    std::string form;                        // "x11" or "libinput": the one this session uses
    std::optional<Matrix> x11;               // the new Coordinate Transformation Matrix, when the X form applies
    std::optional<LibinputMatrix> libinput;  // the new calibration matrix in the device's normalised coordinates
    bool applied = false;                    // the X matrix was written and read back
    std::optional<std::string> ruleFile;     // where a udev rule was written
    std::optional<UdevIdentity> udev;        // the device as udev names it for good, where udev knows it
};

// "passed", "failed", "refused", "aborted" or "timed out".
const char* StateName(State state);

// The section as JSON text.
std::string CalibrationJson(const Calibration& calibration, const Outcome& outcome);

// The report's additions for a calibration run: its verdict ("pass" only when
// the proof passed), how it ended, and the section.
report::ReportAdditions CalibrationAdditions(const Calibration& calibration, const Outcome& outcome,
                                             const measure::Session& session, report::EndState windowEnd);

}  // namespace calibrate
