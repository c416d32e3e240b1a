// --write-rule: keeps a calibration for libinput as a udev rule of its own,
// from a calibration just made and proven, or from a saved report
// (--write-rule --from REPORT), so that calibrating never needs root.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "calibrate/UdevRule.h"

namespace app {

// --write-rule or --from where they do not belong: a usage error, or empty.
std::string WriteRuleOptionsProblem(const Options& options);

// Writes the rule for `identity` with `matrix` where --write-rule's `asked`
// value says (empty: the rule's own name in /etc/udev/rules.d), whole or not at
// all, and prints it with the commands that reload it; the exit status: 0
// written, 2 no rule can match the device or the rule would replace
// `readFrom` (the report it comes from; empty for none), 4 the file could not
// be written.
int WriteCalibrationRule(const calibrate::UdevIdentity& identity, const calibrate::LibinputMatrix& matrix,
                         double beforeMm, double afterMm, const std::string& asked, const std::string& readFrom = "");

// --write-rule[=FILE] --from REPORT: the rule of the calibration the report
// saved; the exit status as WriteCalibrationRule's, and 2 for a file that
// holds no passing calibration.
int RunWriteRuleFromReport(const std::string& reportPath, const std::string& asked);

}  // namespace app
