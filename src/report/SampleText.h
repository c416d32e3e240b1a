// A sample as the program writes it in a report, [t,x,y] with plain numbers
// and nothing between, read straight into numbers: the bulk of a report, which
// the JSON parser would read a character at a time. Whatever is written
// otherwise is left to the parser.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace report {

struct SampleNumbers {
    double t = 0, x = 0, y = 0;
};

// The sample at the start of `text`, each number the value the JSON parser
// would read (an integer converted as it converts one, a decimal fraction
// rounded to the nearest double as it rounds one); the length of its text, or
// 0 when it is not written plainly or `text` ends before what follows it.
std::size_t PlainSample(std::string_view text, SampleNumbers& out);

struct PlainSamples {
    std::size_t length = 0;  // of the text taken
    bool refused = false;    // `add` refused the last sample
};

// The plainly written samples at the start of `text`, handed to `add` in
// order and taken with their commas so that the parser, reading on after
// them, reads the rest as it would have: after the samples' "[" (`opened`) a
// sample goes with the comma after it while another follows, or alone before
// the "]"; after a sample, one goes with the comma before it. Where the text
// is not plain, or ends, the parser reads on.
PlainSamples TakePlainSamples(std::string_view text, bool opened, const std::function<bool(const SampleNumbers&)>& add);

}  // namespace report
