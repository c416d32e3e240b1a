// The words the report and the summaries give the verdicts, in one table for
// strokes, lines, steps, checks and sessions alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "measure/Session.h"

namespace report {

enum class VerdictWord : std::uint8_t { Pass, Fail, Incomplete, Skipped, None };

constexpr std::array<std::string_view, 5> kVerdictWords = {"pass", "fail", "incomplete", "skipped", "none"};

constexpr const char* WordOf(VerdictWord word)
{
    return kVerdictWords[static_cast<std::size_t>(word)].data();
}

// "pass", "fail" or "none" (not judged).
const char* VerdictName(measure::Verdict verdict);
// "pass", "fail" or "incomplete" (a line has no trace).
const char* VerdictName(measure::SessionVerdict verdict);
// The word `name` is in the table; nothing for any other text.
std::optional<VerdictWord> VerdictNamed(std::string_view name);

}  // namespace report
