/*
 * Turns `NAME=VALUE` texts into limit settings and writes them into a Limits. ParseLimitSetting
 * looks the name up among the stroke limits, the health limits and the separation limit, then
 * checks the number against the range of the kind it found. Apply uses the same distinction to
 * pick the field to set.
 */
#include "measure/Limits.h"

#include <cmath>

#include "measure/Number.h"

namespace measure {

namespace {

// The reasons passed here are string literals, so the view left in `problem` stays valid after the
// call.
std::optional<LimitSetting> Fail(std::string_view* problem, std::string_view what)
{
    if (problem != nullptr) {
        *problem = what;
    }
    return std::nullopt;
}

std::optional<HealthLimit> HealthLimitNamed(std::string_view name)
{
    for (int i = 0; i < kHealthLimitCount; ++i) {
        if (kHealthLimitNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<HealthLimit>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<LimitSetting> ParseLimitSetting(std::string_view text, std::string_view* problem)
{
    // Split at the first '=': "jitter=0.5=1" leaves "0.5=1" as the value, which ParseNumber
    // refuses.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return Fail(problem, "not NAME=VALUE");
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view valueText = text.substr(equals + 1);
    std::optional<Limit> limit;
    for (int i = 0; i < kLimitCount; ++i) {
        if (kLimitNames[static_cast<std::size_t>(i)] == name) {
            limit = static_cast<Limit>(i);
        }
    }
    const std::optional<HealthLimit> health = HealthLimitNamed(name);
    const bool separation = name == kSeparationLimitName;
    if (!limit && !health && !separation) {
        return Fail(problem, "unknown limit name");
    }
    const std::optional<double> parsed = ParseNumber(valueText, NumberForm::Plain);
    if (!parsed) {
        return Fail(problem, "value is not a number");
    }
    const double value = *parsed;
    // Zero is accepted except for the separation; a band of exactly 1 still passes.
    if (value < 0 || (limit == Limit::Band && value > 1) || (separation && value <= 0)) {
        return Fail(problem, "value out of range");
    }
    if (health && value != std::floor(value)) {
        return Fail(problem, "value is not a whole number");
    }
    // For a health or separation setting Accuracy is only a filler.
    return LimitSetting{limit.value_or(Limit::Accuracy), value, health, separation};
}

void Apply(Limits& limits, const LimitSetting& setting)
{
    // `limit` must be read last: testing it first would let "breaks=3" overwrite the accuracy
    // limit.
    if (setting.separation) {
        limits.separationMm = setting.value;
    } else if (setting.health) {
        limits.health[static_cast<std::size_t>(*setting.health)] = setting.value;
    } else {
        limits[setting.limit] = setting.value;
    }
}

std::optional<double> ParseReach(std::string_view text)
{
    const std::optional<double> mm = ParseNumber(text, NumberForm::Plain);
    if (!mm || !(*mm > 0) || *mm > kMaxReachMm) {
        return std::nullopt;
    }
    return mm;
}

}  // namespace measure
