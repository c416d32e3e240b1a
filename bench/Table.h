// The benchmark table: one row per figure and screen size, each with the
// baseline it is a ratio of, measured in the same run.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

inline void PrintHeader()
{
    std::printf("%-28s %-10s %14s %-34s %12s %8s  %-22s %s\n", "figure", "size", "value", "baseline", "baseline val",
                "ratio", "goal", "met");
}

// `ratio` < 0 prints no ratio.
inline void PrintRow(const std::string& figure, const std::string& size, const std::string& value,
                     const std::string& baseline, const std::string& baselineValue, double ratio,
                     const std::string& goal, bool met)
{
    char ratioText[32] = "-";
    if (ratio >= 0) {
        std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    }
    std::printf("%-28s %-10s %14s %-34s %12s %8s  %-22s %s\n", figure.c_str(), size.c_str(), value.c_str(),
                baseline.c_str(), baselineValue.c_str(), ratioText, goal.c_str(), met ? "yes" : "NO");
    std::fflush(stdout);
}

inline std::string Ms(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, ms < 1 ? "%.3f ms" : "%.1f ms", ms);
    return text;
}

inline std::string SizeName(int w, int h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace bench
