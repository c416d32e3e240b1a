// The panel's health judged against the limits given for it (`--limit
// breaks=N`, `--limit gaps=N`): a session fails one when it shows more breaks
// or gaps than that, counting those its lists left out. Without such a limit
// the health is reported and judges nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "health/Tracker.h"
#include "measure/Limits.h"

namespace health {

struct Counts {
    std::uint64_t breaks = 0;
    std::uint64_t gaps = 0;
};

Counts CountsOf(const Tracker& tracker);

// The limits given that the counts exceed, in the order of HealthLimit.
std::vector<measure::HealthLimit> Exceeded(const Counts& counts, const measure::Limits& limits);

// The count a health limit judges.
std::uint64_t CountOf(const Counts& counts, measure::HealthLimit limit);

// The summary's line naming each limit exceeded ("  health: failed breaks (3,
// at most 1)\n"); empty when none is.
std::string SummaryLine(const Counts& counts, const measure::Limits& limits);

}  // namespace health
