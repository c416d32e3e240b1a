// The check's steps in the order the operator is taken through them, and what
// each aims at on a screen of a given size.
#pragma once

#include <string>
#include <vector>

#include "measure/Stroke.h"

namespace check {

enum class StepKind { Line, Tap, Hold, Contacts };

struct Step {
    StepKind kind;
    std::string name;            // as the report and the JUnit file name it: "line 1", "tap 9", "hold", "contacts"
    int lineIndex = -1;          // a line step's index in pattern::ReferenceLines
    measure::Crossing target{};  // a tap's or the hold's crossing, client pixels
};

constexpr int kLineSteps = pattern::kReferenceLineCount;
constexpr int kTapSteps = 9;

// Ten lines in the pattern's order (vertical left to right, then horizontal
// top to bottom), nine crossings in reading order (the corners and the middles
// of the 5 % and 95 % lines, and the centre), the hold on the centre and the
// contacts step (which the check may leave out).
std::vector<Step> CheckSteps(int width, int height, int tolerancePerMille);

}  // namespace check
