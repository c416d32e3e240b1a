/*
 * Checks and converts single JSON fields, so that a missing, mistyped or out-of-range one comes
 * back as false, nothing or an empty string.
 */
#include "check/ReplayFields.h"

#include <cmath>

namespace check {

using json = nlohmann::json;

bool InRange(const json& value, double low, double high, double& out)
{
    if (!value.is_number()) {
        return false;
    }
    // Written before the range test, so after a refusal `out` may hold the refused number.
    out = value.get<double>();
    return std::isfinite(out) && out >= low && out <= high;
}

std::optional<double> ReadMs(const json& object, const char* key)
{
    double seconds = 0;
    if (!object.contains(key) || !InRange(object[key], 0, kMaxMs / 1000, seconds)) {
        return std::nullopt;
    }
    return seconds * 1000;
}

std::string TextField(const json& object, const char* key)
{
    return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

}  // namespace check
