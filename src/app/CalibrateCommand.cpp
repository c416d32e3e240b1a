/*
 * Picks the device and the form a calibration is for, and once the taps are judged turns the
 * fitted correction into figures that are printed, applied to the X server or kept as a udev rule.
 * ChooseCalibrationTarget asks what maps touch in this session and hands over to one of three
 * choosers, which give back a target, or a problem with its exit status. FinishCalibration takes
 * that target later and relies on what the chooser made sure of, such as an X matrix being
 * present. Results go into the caller's Outcome as they are reached.
 */
#include "app/CalibrateCommand.h"

#include <array>
#include <cstdio>

#include "app/MapTouchCommand.h"
#include "app/Messages.h"
#include "app/WriteRuleCommand.h"
#include "platform/UdevDevices.h"

namespace app {

namespace {

// These are exit statuses of the whole program and have to agree with the table that
// ExitStatusTable prints in the help text. kRefused is for a request that does not fit the
// session, kCouldNotRun for a device or matrix that cannot be used.
constexpr int kRefused = 2;
constexpr int kFail = 1;
constexpr int kIncomplete = 3;
constexpr int kCouldNotRun = 4;

// The name comes from the device, so it is escaped before it goes into a message. The id is added
// because two devices can carry the same name.
std::string Label(const platform::TouchDevice& device)
{
    std::string label = "'";
    label += EscapeForMessage(device.name);
    label += "' (id ";
    label += std::to_string(device.id);
    label += ")";
    return label;
}

// The choice of the device as --map-touch makes it, its advice in terms of --device.
DeviceChoice ChooseDevice(const std::vector<platform::TouchDevice>& devices, const std::string& wanted)
{
    DeviceChoice choice = ChooseTouchDevice(devices, wanted);
    const std::string mapping = "as in --map-touch=";
    // The advice is found by its literal wording, so this phrase must stay in step with the
    // message ChooseTouchDevice makes. "as in --map-touch=12" becomes "as in --calibrate --device
    // 12"; an error without the phrase passes through unchanged.
    if (const std::size_t at = choice.error.find(mapping); at != std::string::npos) {
        choice.error.replace(at, mapping.size(), "as in --calibrate --device ");
    }
    return choice;
}

// A device named by its id that is no touch device but carries a matrix: a
// panel that reports as a pointer, calibrated like any other.
std::optional<platform::TouchDevice> PointerWithMatrix(const std::string& wanted)
{
    // Only plain digits count as an id, so a name or a signed number ends here. Nine digits at
    // most keep the value to 999999999, which std::stoll converts without throwing.
    if (wanted.empty() || wanted.size() > 9 || wanted.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::int64_t id = std::stoll(wanted);
    const std::optional<platform::TouchMatrix> matrix = platform::ReadTouchMatrix(id);
    if (!matrix) {
        return std::nullopt;
    }
    // The server was asked for the matrix alone, so the name is made up from the id: "12" gives "X
    // input device 12".
    return platform::TouchDevice{id, std::string("X input device ") + wanted, true, matrix};
}

// Looks among the listed touch devices first and tries the bare id only when that finds nothing.
// If both fail, the error of the first search is the one reported. A target leaves here only with
// a matrix, which FinishCalibration later dereferences without asking again.
TargetChoice ChooseX11(const platform::TouchDeviceList& list, const std::string& wanted)
{
    DeviceChoice choice = ChooseDevice(list.devices, wanted);
    if (!choice.device) {
        choice.device = PointerWithMatrix(wanted);
    }
    if (!choice.device) {
        return {std::nullopt, choice.error, kCouldNotRun};
    }
    if (!choice.device->matrix) {
        return {std::nullopt, Label(*choice.device) + " has no Coordinate Transformation Matrix to calibrate",
                kCouldNotRun};
    }
    // Tested at the choice of the device, so that nobody is asked for taps on one whose touches
    // cannot reach the desktop. A matrix with a row of zeros, for example, has no inverse and is
    // turned away here.
    if (!calibrate::Invert(*choice.device->matrix) || !calibrate::MapsOntoDesktop(*choice.device->matrix)) {
        return {std::nullopt,
                Label(*choice.device) +
                    " has a Coordinate Transformation Matrix that maps it nowhere on the "
                    "desktop (" +
                    MatrixText(*choice.device->matrix) + "); map it to a screen first (touchtest --map-touch)",
                kCouldNotRun};
    }
    // The libinput matrix is not read in this form; the identity stands in for it when
    // FinishCalibration composes the libinput figures.
    return {CalibrationTarget{CalibrationForm::kX11, *choice.device, list.desktop, calibrate::kIdentityLibinput,
                              std::nullopt},
            {},
            0};
}

// Under a compositor the device is the touch screen udev knows (the one
// named), whose matrix libinput applies; without udev's, the one the
// compositor shows, its matrix the identity.
TargetChoice ChooseLibinput(const platform::TouchDeviceList& list, const std::string& wanted, const Keeping& keeping)
{
    // Once udev lists any touch screen its list alone decides: a `wanted` that matches none of
    // them is an error and does not fall back to the compositor's devices.
    if (const std::vector<platform::UdevTouchScreen> screens = platform::ListUdevTouchScreens(); !screens.empty()) {
        const calibrate::LibinputTarget found = calibrate::FindLibinputTarget(screens, wanted);
        if (!found.screen) {
            return {std::nullopt, found.error, kCouldNotRun};
        }
        CalibrationTarget target;
        // Only the name is known by this way, so the id is 0 and there is no X matrix. The form
        // keeps its default, kLibinput.
        target.device = platform::TouchDevice{0, found.screen->name, true, std::nullopt};
        target.currentLibinput = found.current;
        target.udev = calibrate::IdentityOf(*found.screen);
        return {target, {}, 0};
    }
    // This comes after udev's list has turned out empty, because a rule needs udev's identity of
    // the device to match on.
    if (keeping.writeRule) {
        return {std::nullopt, "udev knows no touch screen here, so there is no device to write a rule for",
                kCouldNotRun};
    }
    const DeviceChoice choice = ChooseDevice(list.devices, wanted);
    // A failed choice is let through in one case: nothing was named and nothing is listed. The
    // calibration then goes on with a device without a name. A name that is not found, or several
    // devices with none named, still ends in the error.
    if (!choice.device && !(wanted.empty() && list.devices.empty())) {
        return {std::nullopt, choice.error, kCouldNotRun};
    }
    CalibrationTarget target;
    target.device = choice.device.value_or(platform::TouchDevice{});
    return {target, {}, 0};
}

// Where the system maps touch with its own calibration (Windows' tablet
// settings), there is no matrix of ours to write: the device it lists, or none.
TargetChoice ChooseSystem(const platform::TouchDeviceList& list, const std::string& wanted, const Keeping& keeping)
{
    // Refused before any device is looked up, so the status is 2 whatever is connected. With both
    // options given the message names --apply.
    if (keeping.apply || keeping.writeRule) {
        return {std::nullopt,
                std::string(keeping.apply ? "--apply" : "--write-rule") +
                    " writes a matrix the system does not read: here the system maps touch with its own "
                    "calibration (Tablet PC Settings, Calibrate...), which the printed figures are applied with",
                kRefused};
    }
    const DeviceChoice choice = ChooseDevice(list.devices, wanted);
    if (!choice.device && !(wanted.empty() && list.devices.empty())) {
        return {std::nullopt, choice.error, kCouldNotRun};
    }
    CalibrationTarget target;
    target.form = CalibrationForm::kSystem;
    target.device = choice.device.value_or(platform::TouchDevice{});
    return {target, {}, 0};
}

// The correction in the screen's pixels, and how to apply it where the system calibrates.
void PrintSystem(std::FILE* out, const calibrate::Affine& fit)
{
    // The six numbers are two rows of three: x' = m[0] x + m[1] y + m[2], and y' likewise from
    // m[3] on. The plus flag prints the sign of each later term itself, so a shift of -3.2 appears
    // as "-3.2" after the y term, with no "+" of its own before it.
    const std::array<double, 6>& m = fit.m;
    std::fprintf(out, "Correction the taps call for, in the screen's pixels: x' = %.4f x %+.4f y %+.1f, "
                      "y' = %.4f x %+.4f y %+.1f\n", m[0], m[1], m[2], m[3], m[4], m[5]);
    std::fprintf(out, "To apply it: Control Panel, Tablet PC Settings, Display, Calibrate..., then touchtest "
                      "--calibrate again to prove it; touchtest wrote nothing\n");
}

// The udev rule that keeps the libinput matrix: printed, and written when asked.
int KeepRule(std::FILE* out, const calibrate::Calibration& calibration, const CalibrationTarget& target,
             const Keeping& keeping, calibrate::Outcome& outcome)
{
    // Without udev's identity there is nothing a rule could match, and the matrix already printed
    // is the whole result. ChooseLibinput has refused --write-rule in that case, so no request is
    // dropped here.
    if (!target.udev) {
        return 0;
    }
    outcome.udev = target.udev;
    // Reads outcome.libinput, so FinishCalibration must have composed the matrix before it calls
    // this. An empty file name stands for --write-rule given without FILE.
    const RuleRequest request{*target.udev,
                              *outcome.libinput,
                              calibration.Before().largestMm,
                              calibration.After().largestMm,
                              keeping.writeRule.value_or(""),
                              ""};
    // Without --write-rule the rule is only advice: if none can be composed, nothing is printed
    // and the passed calibration still ends with 0.
    if (!keeping.writeRule) {
        if (const calibrate::RuleText rule = ComposeRule(request); rule.rule) {
            std::fprintf(out,
                         "To keep it, as root: touchtest --write-rule --from REPORT, or this udev rule in %s%s:\n%s",
                         calibrate::kUdevRulesDirectory, rule.rule->fileName.c_str(), rule.rule->text.c_str());
        }
        return 0;
    }
    // Flushed so that the matrix comes out ahead of anything the writing puts on another stream.
    std::fflush(out);
    std::string written;
    // The status of the writing becomes the program's own. The file is noted in the outcome only
    // on success, so the report cannot name a rule that was not written.
    const int status = WriteCalibrationRule(request, &written);
    if (status == 0) {
        outcome.ruleFile = written;
    }
    return status;
}

// Runs before Apply, so the new matrix and the lines that keep it are printed even if the server
// then turns the matrix down.
void PrintX11(std::FILE* out, const CalibrationTarget& target, const platform::ScreenInfo& screen,
              const platform::TouchMatrix& matrix)
{
    std::fprintf(out, "Coordinate Transformation Matrix for %s: %s\n", Label(target.device).c_str(),
                 MatrixText(matrix).c_str());
    std::fprintf(out, "To keep it, put this in /etc/X11/xorg.conf.d/99-touchtest.conf:\n%s",
                 PermanentMappingSnippet(target.device.name, screen.name, matrix).c_str());
}

// Writes the matrix for this X session after saying how to undo it; the exit status.
int Apply(std::FILE* out, const CalibrationTarget& target, const platform::TouchMatrix& matrix)
{
    // This is the matrix read when the device was chosen, before the taps. ChooseX11 lets no
    // device through without one, so the default is not expected to be used.
    const platform::TouchMatrix old = target.device.matrix.value_or(platform::TouchMatrix{});
    std::fprintf(out, "Old Coordinate Transformation Matrix of %s: %s\nTo restore it: %s\n",
                 Label(target.device).c_str(), MatrixText(old).c_str(), RestoreCommand(target.device.id, old).c_str());
    // The command that undoes the change has to be on its way out before the change is made: once
    // a bad matrix is in place, touch may no longer be usable to get at it.
    std::fflush(out);
    if (!platform::WriteTouchMatrix(target.device.id, matrix)) {
        std::fprintf(stderr, "touchtest: the X server did not take the matrix for %s; nothing was changed\n",
                     Label(target.device).c_str());
        return kCouldNotRun;
    }
    std::fprintf(out, "Applied for this X session: %s\n", MatrixText(matrix).c_str());
    return 0;
}

// The form as the report names it.
const char* FormName(CalibrationForm form)
{
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a form is added.
    switch (form) {
    case CalibrationForm::kX11: return "x11";
    case CalibrationForm::kLibinput: return "libinput";
    case CalibrationForm::kSystem: return "system";
    }
    return "libinput";
}

// Turns the state the calibration ended in into the exit status. Running counts as incomplete,
// since a session can end before its taps are done.
int StatusOf(calibrate::State state)
{
    switch (state) {
    case calibrate::State::Passed: return 0;
    case calibrate::State::Failed:
    case calibrate::State::Refused: return kFail;
    case calibrate::State::Aborted:
    case calibrate::State::TimedOut:
    case calibrate::State::Running: return kIncomplete;
    }
    return kIncomplete;
}

// A refusal goes to standard error, every other verdict to `out`. The text for a turned panel
// follows a FAIL as well as a PASS, as it may explain the failure.
void PrintVerdict(std::FILE* out, const calibrate::Calibration& calibration)
{
    const calibrate::State state = calibration.GetState();
    if (state == calibrate::State::Refused) {
        std::fprintf(stderr, "touchtest: calibration refused: %s; nothing was applied\n",
                     calibration.Problem().c_str());
        return;
    }
    if (state != calibrate::State::Passed && state != calibrate::State::Failed) {
        std::fprintf(out, "Calibration %s: nothing was applied\n",
                     state == calibrate::State::Running ? "not finished" : calibrate::StateName(state));
        return;
    }
    std::fprintf(out, "Calibration %s: %s\n", state == calibrate::State::Passed ? "PASS" : "FAIL",
                 calibration.VerdictText().c_str());
    if (const std::string turn = calibrate::TurnText(calibration.GetPlausibility().turn); !turn.empty()) {
        std::fprintf(out, "Calibration: %s\n", turn.c_str());
    }
}

}  // namespace

// An option that does not fit the session is refused before any device is searched for, so the
// user gets status 2 and the reason even when the device would not be found either. X11 refuses
// --write-rule and libinput refuses --apply, so no target is returned with both set. A mapper that
// is neither the system nor the X server is taken as libinput.
TargetChoice ChooseCalibrationTarget(const std::string& wanted, const Keeping& keeping)
{
    const platform::TouchDeviceList list = platform::ListTouchDevices();
    if (list.mapper == platform::TouchMapper::kSystem) {
        return ChooseSystem(list, wanted, keeping);
    }
    if (list.mapper == platform::TouchMapper::kXServer) {
        if (keeping.writeRule) {
            return {std::nullopt,
                    "--write-rule keeps libinput's matrix, and here the X server maps touch with its own; "
                    "applying both would correct twice (--apply writes the X server's)",
                    kRefused};
        }
        return ChooseX11(list, wanted);
    }
    if (keeping.apply) {
        return {std::nullopt,
                "--apply writes the X server's matrix, and the X server does not map touch here; the libinput "
                "matrix the calibration prints goes into a udev rule instead",
                kRefused};
    }
    return ChooseLibinput(list, wanted, keeping);
}

// FinishCalibration prints this ahead of the figures, so that the reader knows which matrix they
// belong to before copying them.
std::string FormLine(CalibrationForm form)
{
    if (form == CalibrationForm::kSystem) {
        return "This session's touch is mapped by the system, with its own calibration: the figures are for "
               "the system's touch calibration, which touchtest does not write";
    }
    return form == CalibrationForm::kX11
               ? "This session's touch goes through the X server: the calibration is its Coordinate Transformation "
                 "Matrix (not libinput's as well, which would correct twice)"
               : "This session's touch goes through libinput: the calibration is its LIBINPUT_CALIBRATION_MATRIX, "
                 "in the device's own coordinates, assuming the compositor maps the device onto this screen whole";
}

// The property name contains spaces, so it stands in double quotes for the shell the line is
// pasted into.
std::string RestoreCommand(std::int64_t device, const platform::TouchMatrix& matrix)
{
    std::string command = "xinput set-prop ";
    command += std::to_string(device);
    command += " \"Coordinate Transformation Matrix\" ";
    command += MatrixText(matrix);
    return command;
}

// Works in a fixed order: verdict, composed matrices, printing, then the one step that changes
// something. Each return on the way leaves `outcome` with what was reached up to there.
int FinishCalibration(const calibrate::Calibration& calibration, const CalibrationTarget& target,
                      const platform::ScreenInfo& screen, const Keeping& keeping, calibrate::Outcome& outcome,
                      std::FILE* out)
{
    // Filled in first, so that a failed or aborted calibration is still reported with its device
    // and form.
    outcome.device = target.device.name;
    outcome.form = FormName(target.form);
    PrintVerdict(out, calibration);
    const std::optional<calibrate::Affine>& fit = calibration.Correction();
    // Past this point the proof has passed and there is a correction, so `fit` may be
    // dereferenced.
    if (calibration.GetState() != calibrate::State::Passed || !fit) {
        return StatusOf(calibration.GetState());
    }
    if (target.form == CalibrationForm::kSystem) {
        std::fprintf(out, "%s\n", FormLine(target.form).c_str());
        PrintSystem(out, *fit);
        return 0;
    }
    // The right and bottom edges lie just outside the area: a screen from 1920 to 3840 is 1920
    // wide.
    const int width = screen.area.right - screen.area.left, height = screen.area.bottom - screen.area.top;
    // Composed on top of the matrix already in force, because the taps were made through it. This
    // is done for the X form too, there on the identity, but only the libinput form prints it.
    outcome.libinput = calibrate::ComposeLibinput(*fit, target.currentLibinput, width, height);
    std::fprintf(out, "%s\n", FormLine(target.form).c_str());
    if (target.form == CalibrationForm::kLibinput) {
        std::fprintf(out, "LIBINPUT_CALIBRATION_MATRIX=\"%s\"\n", calibrate::LibinputText(*outcome.libinput).c_str());
        return KeepRule(out, calibration, target, keeping, outcome);
    }
    const std::optional<platform::TouchMatrix> x11 =
        calibrate::ComposeX11(*fit, *target.device.matrix, screen.area, target.desktop);
    // The old matrix passed this test when the device was chosen, but the new one is a different
    // product and is tested for itself. A device sent off the desktop could not be used to put
    // things right.
    if (!x11 || !calibrate::MapsOntoDesktop(*x11)) {
        std::fprintf(stderr,
                     "touchtest: the calibrated matrix for %s maps the device off the desktop; nothing was "
                     "applied\n",
                     Label(target.device).c_str());
        return kCouldNotRun;
    }
    outcome.x11 = x11;
    PrintX11(out, target, screen, *x11);
    // Without --apply the printed matrix is the result, and `applied` is left as the caller set
    // it.
    if (!keeping.apply) {
        return 0;
    }
    const int status = Apply(out, target, *x11);
    outcome.applied = status == 0;
    return status;
}

}  // namespace app
