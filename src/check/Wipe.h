// What the wipe step's failure says: where the cells left untouched lie and
// where the panel broke a trace, in English, as the report, the summary and
// the JUnit file give it.
#pragma once

#include <string>

#include "check/Check.h"

namespace check {

// The ninth of a columns x rows grid with the most untouched cells, as
// "top left", "top", ..., "centre", ..., "bottom right"; empty with none.
std::string MostUntouched(const health::Coverage& coverage);

// "the panel lost the contact: 1 break at 512, 300 px; 12 cells untouched,
// the most at the bottom right".
std::string WipeText(const StepOutcome& outcome);

}  // namespace check
