// The hands-off step in a replayed report: its ghosts, each where and when
// it landed, how many were left out and its stuck contacts, read back so
// that a replay gives the same reason.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "check/Check.h"

namespace check {

// Reads them into `outcome`, whose verdict is read; returns what is wrong
// with them, empty when nothing is.
std::string ReadGhosts(const nlohmann::json& step, StepOutcome& outcome);

}  // namespace check
