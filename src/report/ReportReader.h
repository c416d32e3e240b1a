// Reads a saved report for replaying, in one pass: the samples of each stroke
// straight into numbers (the bulk of a report, a million of them read in a
// fraction of a second), everything else as JSON values. It stops at the
// first thing no report holds: past kReplayMaxStrokes strokes or
// kReplayMaxSamples samples, or a sample that is not three numbers.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "measure/Stroke.h"

namespace report {

constexpr std::size_t kReplayMaxStrokes = 100000;
constexpr std::size_t kReplayMaxSamples = std::size_t{4} << 20;

struct ReportText {
    nlohmann::json doc;                                 // the report, each stroke's "samples" null
    std::vector<std::vector<measure::Sample>> samples;  // per stroke, in order
    std::string problem;                                // what stopped the reading; empty when it read to the end
};

ReportText ReadReportText(const std::string& text);

}  // namespace report
