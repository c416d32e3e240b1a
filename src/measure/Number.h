// Numbers as the command line, the limits and the panel size write them.
#pragma once

#include <optional>
#include <string_view>

namespace measure {

// Whether a number may carry a decimal exponent ("1e3"). Limits and panel
// sizes are written as plain decimals; the command line's own counts and times
// take either.
enum class NumberForm { Plain, WithExponent };

// The whole text as one finite decimal number, or nothing: no sign but '-', no
// space, nothing left over, nothing beyond a double's range.
std::optional<double> ParseNumber(std::string_view text, NumberForm form);

}  // namespace measure
