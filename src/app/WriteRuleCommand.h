// --write-rule: keeps a calibration for libinput as a udev rule of its own,
// from a calibration just made and proven, or from a saved report
// (--write-rule --from REPORT), so that calibrating never needs root.
#pragma once

#include <string>

#include "app/CommandLine.h"
#include "calibrate/UdevRule.h"

namespace app {

// A calibration to keep, and where.
struct RuleRequest {
    calibrate::UdevIdentity identity;
    calibrate::LibinputMatrix matrix{};
    double beforeMm = 0;   // the largest proof-tap error before the calibration, in mm
    double afterMm = 0;    // ... and with it
    std::string asked;     // --write-rule's value; empty for the rule's own name in /etc/udev/rules.d
    std::string readFrom;  // a file the rule must never replace (the report it comes from); empty for none
};

// The rule for the request, its comment naming the program and the time now.
calibrate::RuleText ComposeRule(const RuleRequest& request);

// Writes the rule for the request, whole or not at all, and prints it with the
// commands that reload it; its path, once written, into `writtenPath` (for the
// report's "rule_file"). The exit status: 0 written, 2 no rule can match the
// device or the rule would replace `readFrom`, 4 the file could not be
// written (a missing directory, a read-only file system).
int WriteCalibrationRule(const RuleRequest& request, std::string* writtenPath = nullptr);

// --write-rule[=FILE] --from REPORT: the rule of the calibration the report
// saved; the exit status as WriteCalibrationRule's, and 2 for a file that
// holds no passing calibration.
int RunWriteRuleFromReport(const std::string& reportPath, const std::string& asked);

}  // namespace app
