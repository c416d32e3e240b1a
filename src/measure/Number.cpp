/*
 * Parses a text with std::from_chars, independent of the locale.
 */
#include "measure/Number.h"

#include <charconv>
#include <cmath>

namespace measure {

std::optional<double> ParseNumber(std::string_view text, NumberForm form)
{
    const std::chars_format format =
        form == NumberForm::WithExponent ? std::chars_format::general : std::chars_format::fixed;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, format);
    // "inf" and "nan" parse without error, hence the isfinite test; in Plain form "1e3" stops at
    // the 'e', short of `end`.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace measure
