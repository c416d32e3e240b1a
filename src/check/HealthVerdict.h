// What the panel's health does to a check's or a replay's outcome: a health
// limit exceeded (`--limit breaks=N`, `--limit gaps=N`) fails it, passed or
// incomplete, since the panel is faulty either way; a station that could not
// test, or a command line refused, keeps its status.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "check/Replay.h"
#include "health/Judge.h"

namespace check {

int WithHealth(int status, const health::Counts& counts, const measure::Limits& limits);

// Judges a saved report's "health" again with `limits`: its summary gains the
// line naming each limit exceeded, and its status fails. A report without
// "health" (one written before it) keeps its outcome; a malformed one is a
// problem of the report.
void JudgeHealth(const nlohmann::json& doc, const measure::Limits& limits, ReplayResult& result);

}  // namespace check
