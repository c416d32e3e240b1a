// `NAME=VALUE` settings of the limits.
#include <gtest/gtest.h>

#include "measure/Limits.h"

// The comparisons are exact, which is sound because all these values (0.5, 1, 2 and 60) have exact
// binary forms.
TEST(Limits, DefaultsAreThePublishedOnes)
{
    const measure::Limits limits;
    EXPECT_EQ(limits[measure::Limit::Accuracy], 1.0);
    EXPECT_EQ(limits[measure::Limit::AccuracyEdge], 2.0);
    EXPECT_EQ(limits[measure::Limit::Linearity], 1.0);
    EXPECT_EQ(limits[measure::Limit::Jitter], 0.5);
    EXPECT_EQ(limits[measure::Limit::JitterEdge], 1.0);
    EXPECT_EQ(limits[measure::Limit::ReportRate], 60.0);
    EXPECT_EQ(limits[measure::Limit::Band], 1.0);
}

// A refused setting comes back as an empty optional with the reason in `problem`. Names are
// matched with their case, and the whole of the value must be a number, so the "mm" left over in
// "1mm" refuses it. Infinity and NaN are refused as no number at all, not as out of range.
TEST(Limits, SettingsParsedOrRefusedWithAReason)
{
    struct Case {
        const char* text;
        bool ok;
        // Compared only when the row is accepted, as `problem` is only when it is refused; the
        // other fields are fillers.
        measure::Limit limit;
        double value;
        const char* problem;
    };
    using L = measure::Limit;
    const Case cases[] = {
        {"accuracy=1.5", true, L::Accuracy, 1.5, ""},
        {"accuracy_edge=3", true, L::AccuracyEdge, 3, ""},
        {"linearity=0.8", true, L::Linearity, 0.8, ""},
        {"jitter=0", true, L::Jitter, 0, ""},
        {"jitter_edge=1.25", true, L::JitterEdge, 1.25, ""},
        {"report_rate=120", true, L::ReportRate, 120, ""},
        {"band=0.95", true, L::Band, 0.95, ""},
        {"band=1.5", false, L::Band, 0, "value out of range"},
        {"accuracy=-1", false, L::Accuracy, 0, "value out of range"},
        {"accuracy=abc", false, L::Accuracy, 0, "value is not a number"},
        {"accuracy=", false, L::Accuracy, 0, "value is not a number"},
        {"accuracy=1mm", false, L::Accuracy, 0, "value is not a number"},
        {"accuracy=nan", false, L::Accuracy, 0, "value is not a number"},
        {"accuracy=inf", false, L::Accuracy, 0, "value is not a number"},
        {"Accuracy=1", false, L::Accuracy, 0, "unknown limit name"},
        {"latency=35", false, L::Accuracy, 0, "unknown limit name"},
        {"accuracy", false, L::Accuracy, 0, "not NAME=VALUE"},
        {"", false, L::Accuracy, 0, "not NAME=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string_view problem;
        const auto setting = measure::ParseLimitSetting(c.text, &problem);
        // This has to be an ASSERT: the accepted branch dereferences the setting, which would be
        // undefined on an empty optional.
        ASSERT_EQ(setting.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(setting->limit, c.limit);
            EXPECT_EQ(setting->value, c.value);
        } else {
            EXPECT_EQ(problem, c.problem);
        }
    }
}
