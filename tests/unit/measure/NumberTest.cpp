// The one number parser, in both its forms: what the command line's counts and
// times, the limits and the panel sizes each take or refuse.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "measure/Number.h"

namespace {

using measure::NumberForm;
using measure::ParseNumber;

struct Case {
    std::string_view text;
    std::optional<double> plain;         // limits, panel sizes
    std::optional<double> withExponent;  // --timeout, --contacts
};

constexpr std::nullopt_t kNone = std::nullopt;

const Case kCases[] = {
    {"30", 30, 30},
    {"0.35", 0.35, 0.35},
    {".5", 0.5, 0.5},
    {"5.", 5, 5},
    {"344.2", 344.2, 344.2},
    {"-1", -1, -1},  // the callers refuse it by its range, with their own words
    {"2.5", 2.5, 2.5},
    {"1e2", kNone, 100},
    {"2E-1", kNone, 0.2},
    {"1e400", kNone, kNone},  // beyond a double
    {"", kNone, kNone},
    {"+5", kNone, kNone},
    {" 5", kNone, kNone},
    {"5 ", kNone, kNone},
    {"5s", kNone, kNone},
    {"1,5", kNone, kNone},
    {"0x10", kNone, kNone},  // no hex: "x10" is left over
    {"abc", kNone, kNone},
    {"inf", kNone, kNone},
    {"-inf", kNone, kNone},
    {"nan", kNone, kNone},
    {"infinity", kNone, kNone},
};

}  // namespace

TEST(Number, WholeFiniteDecimalsWithAnExponentOnlyWhereAllowed)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("text \"") + std::string(c.text) + "\"");
        EXPECT_EQ(ParseNumber(c.text, NumberForm::Plain), c.plain);
        EXPECT_EQ(ParseNumber(c.text, NumberForm::WithExponent), c.withExponent);
    }
}

TEST(Number, OnlyTheTextItIsGivenIsRead)
{
    // The panel size hands over each side of the 'x' as a view into one string.
    constexpr std::string_view kSize = "344.2x193.5";
    EXPECT_EQ(ParseNumber(kSize.substr(0, 5), NumberForm::Plain), 344.2);
    EXPECT_EQ(ParseNumber(kSize.substr(6), NumberForm::Plain), 193.5);
    EXPECT_EQ(ParseNumber(kSize.substr(0, 0), NumberForm::Plain), std::nullopt);
}
