// What a replayed report's fields may hold, and the reading of its plain
// ones: a number out of its range, or a field of another kind, is no
// report's, and the step readers refuse it or leave it out alike.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace check {

// Positions past this many pixels, times past this many ms (about 300 years)
// and screens past this many pixels across are no report's.
constexpr double kMaxPixels = 1e6;
constexpr double kMaxMs = 1e13;
constexpr int kMaxScreenPixels = 1 << 16;

// Whether `value` is a finite number from `low` to `high`, then held in `out`.
bool InRange(const nlohmann::json& value, double low, double high, double& out);

// A time of the report in seconds as ms on the check's clock; nothing when it
// is not there (an older report) or out of range.
std::optional<double> ReadMs(const nlohmann::json& object, const char* key);

// A field's string, empty when it is missing or not a string.
std::string TextField(const nlohmann::json& object, const char* key);

}  // namespace check
