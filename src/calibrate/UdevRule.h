// The udev rule that keeps a calibration for libinput: one file per device,
// matching it by the properties that name it for good (ID_PATH, else its
// vendor and product ids) and never by text the device chose, so that no
// device can write rules of its own into the system's configuration.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "calibrate/LibinputDevice.h"

namespace calibrate {

// Where the system's own udev rules go.
constexpr const char* kUdevRulesDirectory = "/etc/udev/rules.d";

// What the rule's comment line says of its making.
struct RuleComment {
    std::string program;  // "touchtest 1.0.0.1"
    std::string date;     // when the rule was made: "2026-12-30T18:05:12+01:00"
    double beforeMm = 0;  // the largest proof-tap error before the calibration, in mm
    double afterMm = 0;   // ... and with it
};

struct UdevRule {
    std::string fileName;  // the program's name for this device's rule: "99-touchtest-calibration-....rules"
    std::string text;      // the whole file: the comment line and the rule
    // Matched by vendor and product ids, for want of a plain ID_PATH: every
    // panel of the model takes it.
    bool byModel = false;
};

struct RuleText {
    std::optional<UdevRule> rule;
    std::string error;  // why no rule can be written, for one line on stderr
};

// The rule that sets the device's LIBINPUT_CALIBRATION_MATRIX to `matrix`.
// It matches by ID_PATH when that is plain text (letters, digits and . : _ - + /),
// else by vendor and product ids of 4 hex digits; with neither, no rule.
RuleText ComposeUdevRule(const UdevIdentity& identity, const LibinputMatrix& matrix, const RuleComment& comment);

// Where --write-rule[=FILE] writes the rule: FILE; inside it under the rule's
// own name when FILE is a directory or ends in a slash; without FILE (empty),
// the rule's own name in kUdevRulesDirectory.
std::string RulePath(const std::string& asked, const UdevRule& rule);

// Writes the rule to `path` whole or not at all: a reader (udev among them)
// sees the old file or the new one, never part of one, and nothing is left on
// failure; `problem` says why.
bool WriteUdevRule(const std::string& path, const UdevRule& rule, std::string* problem);

// A calibration a report saved, as its "calibration" section holds it:
// "matrix_libinput" (6 numbers), "udev" (UdevIdentityJson), "before_mm" and
// "after_mm" (the largest proof-tap error, or a list of figures led by it).
struct SavedCalibration {
    UdevIdentity identity;
    LibinputMatrix matrix{};
    double beforeMm = 0;
    double afterMm = 0;
};

// The calibration `report` saved; nothing, and `problem` says why, when it
// holds none, or one that did not pass (its "verdict" is there and not "pass"),
// whose matrix is never to be kept.
std::optional<SavedCalibration> ReadSavedCalibration(const nlohmann::json& report, std::string* problem);

// The commands that make udev read the rule again and hand the matrix to the
// device, one to a line.
std::string ReloadCommands();

}  // namespace calibrate
