// The separation step in a replayed report: its least distance and its
// merges, read back and judged again beside the check's limit, a stricter
// one given to the replay included.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "check/Check.h"
#include "measure/Limits.h"

namespace check {

// Reads them into `outcome`, whose verdict is read, and judges them against
// `limitMm`; returns what is wrong with them, empty when nothing is.
std::string ReadMerges(const nlohmann::json& step, double limitMm, StepOutcome& outcome);

// Whether a recorded check ended with the separation step, and its limit: a
// --limit given now, else the one it was judged by.
std::string ReadSeparation(const nlohmann::json& about, const nlohmann::json& steps, const measure::Limits& limits,
                           CheckConfig& config);

}  // namespace check
