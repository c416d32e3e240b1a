// Reads a saved report for replaying, in one pass and a chunk of text at a
// time: the samples of each stroke straight into numbers (the bulk of a
// report, a million of them read in a fraction of a second), the few other
// members replay judges by as JSON values, and everything else only checked
// for being JSON and skipped, never built. So what a replay holds is bounded
// by what a session keeps, whatever the file's size. It stops at the first
// thing no report holds: past kMaxStrokes strokes or kReplayMaxSamples
// samples, a sample that is not three numbers, a stroke that is not an
// object, nesting past kReplayMaxDepth, or a text longer than the bounds below.
#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "measure/Session.h"

namespace report {

// The most strokes a replay reads back: as many as a session keeps.
using measure::kMaxStrokes;
// The most samples a session keeps, all strokes together.
constexpr std::size_t kReplayMaxSamples = measure::kKeptSampleCap;
// A report nests five deep (a sample in its samples in its stroke in the
// strokes in the report); this leaves room for members to come, and keeps
// any value replay builds shallow.
constexpr int kReplayMaxDepth = 16;
// A device's, a step's or a state's name: far past any real one.
constexpr std::size_t kReplayMaxName = 4096;
// Steps of a check (a few dozen), and the strokes they name together.
constexpr std::size_t kReplayMaxSteps = 1000;

struct ReportText {
    nlohmann::json doc;                                 // the members replay judges by, each stroke's "samples" null
    std::vector<std::vector<measure::Sample>> samples;  // per stroke, in order
    std::string problem;                                // what stopped the reading; empty when it read to the end
};

ReportText ReadReportText(std::string_view text);
// The same, from a stream read a chunk at a time.
ReportText ReadReport(std::istream& in);

}  // namespace report
