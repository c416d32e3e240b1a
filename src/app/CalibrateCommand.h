// --calibrate beyond its taps: which device and which form (the X server's
// matrix or libinput's) the calibration is for, found before the window
// opens; and, once the proof is judged, the matrices printed, the X one
// applied when asked, and the exit status.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "calibrate/Calibration.h"
#include "calibrate/CalibrationReport.h"
#include "calibrate/Forms.h"
#include "platform/Screens.h"
#include "platform/TouchDevices.h"

namespace app {

// kSystem: the window system maps touch with its own calibration (Windows),
// which the figures are applied with by hand.
enum class CalibrationForm { kX11, kLibinput, kSystem };

struct CalibrationTarget {
    CalibrationForm form = CalibrationForm::kLibinput;
    platform::TouchDevice device;  // under a compositor, its name alone may be known
    RECT desktop{};                // the X root window, for the X form
    calibrate::LibinputMatrix currentLibinput = calibrate::kIdentityLibinput;
    // The device as udev names it for good, where udev knows it: what a rule matches.
    std::optional<calibrate::UdevIdentity> udev;
};

struct TargetChoice {
    std::optional<CalibrationTarget> target;
    std::string problem;  // why there is none, for one line on stderr
    int status = 0;       // and the exit status then
};

// What --calibrate was asked to do with a proven matrix beyond printing it.
struct Keeping {
    bool apply = false;                    // --apply: the X matrix, for this X session
    std::optional<std::string> writeRule;  // --write-rule[=FILE]: the libinput matrix, as a udev rule
};

// The device `wanted` names (an id or a whole name; empty: the only touch
// screen) and the form this session uses. With the X server mapping, a
// device named by its id may be any X input device with a matrix (a panel
// that reports as a pointer). Under a compositor the device is the touch
// screen udev knows, `wanted` naming it as --write-rule's device does, with
// its current LIBINPUT_CALIBRATION_MATRIX; where udev knows none, the one the
// compositor shows, its matrix taken as the identity. Where the system maps
// touch (Windows), the device it lists and nothing to write. `apply` is
// refused where the compositor or the system maps, a rule where the X server
// or the system does or udev knows no device.
TargetChoice ChooseCalibrationTarget(const std::string& wanted, const Keeping& keeping);

// "this session's touch goes through ...": which form applies, and why not the other.
std::string FormLine(CalibrationForm form);

// The restore command for an X matrix: `xinput set-prop ID "Coordinate Transformation Matrix" ...`.
std::string RestoreCommand(std::int64_t device, const platform::TouchMatrix& matrix);

// After the verdict: the matrices of `calibration` for `target` on `screen`
// into `outcome`, printed with the verdict to `out` (standard error when the
// report goes to standard output), the X one applied when `apply` and the
// proof passed, the udev rule written when asked. The exit status: 0 PASS,
// 1 FAIL or refused, 2 no rule can match the device, 3 aborted or timed out,
// 4 when the matrix could not be made, applied or written.
int FinishCalibration(const calibrate::Calibration& calibration, const CalibrationTarget& target,
                      const platform::ScreenInfo& screen, const Keeping& keeping, calibrate::Outcome& outcome,
                      std::FILE* out);

}  // namespace app
