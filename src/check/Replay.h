// `touchtest --replay REPORT`: a saved report judged again with today's
// limits, without a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/Check.h"
#include "measure/Limits.h"

namespace check {

// The largest report replayed: more than any session writes (measure::kKeptSampleCap samples).
constexpr std::size_t kReplayMaxBytes = std::size_t{512} << 20;  // 512 MiB of text

// What a report comes to when judged again; `problem` is set when the text is
// no report that can be judged.
struct ReplayResult {
    std::string problem;
    int status = 2;       // ExitStatus
    std::string summary;  // as a check's end prints it
    std::string junit;    // JUnit XML, for a check's report only
};

// Judges the report in `text` with `limits`.
ReplayResult ReplayText(std::string_view text, const measure::Limits& limits);

// Reads and judges the report at `path`, prints the summary (or one line on
// stderr naming the problem) and writes the JUnit file when asked; returns the exit status.
int Replay(const std::string& path, const measure::Limits& limits, const std::optional<std::string>& junitPath);

}  // namespace check
