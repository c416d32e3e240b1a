// The wipe step in the report: its untouched cells as [column, row], their
// count and the ninth of the screen with the most, and its breaks and gaps,
// written and read back so that a replay gives the same reason.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "check/Check.h"

namespace check {

// Adds the wipe step's fields to its step object `out`.
void AddWipeJson(const StepOutcome& outcome, nlohmann::ordered_json& out);

// Reads them back into `outcome`, whose verdict is read; returns what is
// wrong with them, empty when nothing is. A failed step's reason follows
// from what it lists: a break first, then a gap, else the cells left untouched.
std::string ReadWipe(const nlohmann::json& step, StepOutcome& outcome);

}  // namespace check
