// The limits strokes are judged against, by name, and `NAME=VALUE` settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace measure {

enum class Limit : std::uint8_t {
    Accuracy,      // largest offset of a trace or a tap, mm
    AccuracyEdge,  // the same, less than kEdgeZoneMm from an edge, mm
    Linearity,     // largest residual from the fitted line, mm
    Jitter,        // largest distance between two samples of a hold, mm
    JitterEdge,    // the same, less than kEdgeZoneMm from an edge, mm
    ReportRate,    // lowest acceptable report rate, Hz
    Band,          // least share of samples inside the band, 0..1
};
constexpr int kLimitCount = 7;

// How close to an edge the edge limits apply, mm.
constexpr double kEdgeZoneMm = 3.5;

// The names the report and `--limit` use, in the order of Limit.
constexpr std::array<std::string_view, kLimitCount> kLimitNames = {
    "accuracy", "accuracy_edge", "linearity", "jitter", "jitter_edge", "report_rate", "band"};

constexpr std::string_view LimitName(Limit limit)
{
    return kLimitNames[static_cast<std::size_t>(limit)];
}

// Limits on the panel's health, judged over the whole session and only when
// given: the most breaks and the most gaps it may show (whole numbers).
enum class HealthLimit : std::uint8_t { Breaks, Gaps };
constexpr int kHealthLimitCount = 2;
constexpr std::array<std::string_view, kHealthLimitCount> kHealthLimitNames = {"breaks", "gaps"};

constexpr std::string_view HealthLimitName(HealthLimit limit)
{
    return kHealthLimitNames[static_cast<std::size_t>(limit)];
}

// The guided check's separation step's limit, as `--limit` names it.
constexpr std::string_view kSeparationLimitName = "separation";

// How far, on average across the line, a trace may lie from the nearest line
// of its direction and still aim at it, mm (`--reach`), and the most it may be set to.
constexpr double kReachMm = 10.0;
constexpr double kMaxReachMm = 1000.0;

struct Limits {
    std::array<double, kLimitCount> values = {1.0, 2.0, 1.0, 0.5, 1.0, 60.0, 1.0};
    // Not a limit a stroke fails, so neither named nor listed with them.
    double reachMm = kReachMm;
    // The health's limits, by HealthLimit; none unless given.
    std::array<std::optional<double>, kHealthLimitCount> health{};
    // The guided check's separation step: two contacts may merge at most this
    // far apart, centre to centre (mm); its own default unless given.
    std::optional<double> separationMm;

    double& operator[](Limit limit) { return values[static_cast<std::size_t>(limit)]; }
    double operator[](Limit limit) const { return values[static_cast<std::size_t>(limit)]; }
};

// A set of limits that failed, one bit per Limit.
class FailedLimits {
public:
    void Add(Limit limit) { m_bits |= Bit(limit); }
    bool Has(Limit limit) const { return (m_bits & Bit(limit)) != 0; }
    bool Empty() const { return m_bits == 0; }
    // The failed limits in the order of Limit, as the report and the summaries list them.
    std::vector<Limit> List() const
    {
        std::vector<Limit> out;
        for (int i = 0; i < kLimitCount; ++i) {
            if (Has(static_cast<Limit>(i))) {
                out.push_back(static_cast<Limit>(i));
            }
        }
        return out;
    }

private:
    static std::uint8_t Bit(Limit limit) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(limit)); }
    std::uint8_t m_bits = 0;
};

// A stroke's limit, or with `health` set, that health limit.
struct LimitSetting {
    Limit limit;
    double value;
    std::optional<HealthLimit> health = std::nullopt;
    bool separation = false;  // the separation step's limit, above 0
};

// `NAME=VALUE`: a known name and a finite number, not negative (the band's at
// most 1, a health limit's a whole number, the separation's above 0). On failure `problem`, if given,
// says what was wrong in a few words.
std::optional<LimitSetting> ParseLimitSetting(std::string_view text, std::string_view* problem = nullptr);

// Sets the limit `setting` names.
void Apply(Limits& limits, const LimitSetting& setting);

// A reach in mm: a number above 0 and at most kMaxReachMm.
std::optional<double> ParseReach(std::string_view text);

}  // namespace measure
