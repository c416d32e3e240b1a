// The check's steps in the order the operator is taken through them, and what
// each aims at on a screen of a given size.
#pragma once

#include <string>
#include <vector>

#include "measure/Stroke.h"

namespace check {

enum class StepKind { HandsOff, Line, Wipe, Tap, Hold, Contacts, Separation };

struct Step {
    StepKind kind;
    // As the report and the JUnit file name it: "hands-off", "line 1", "wipe", "tap 9", "hold", "contacts",
    // "separation".
    std::string name;
    int lineIndex = -1;          // a line step's index in pattern::ReferenceLines
    measure::Crossing target{};  // a tap's or the hold's crossing, client pixels
};

constexpr int kLineSteps = pattern::kReferenceLineCount;
constexpr int kTapSteps = 9;

// Ten lines in the pattern's order (vertical left to right, then horizontal
// top to bottom), nine crossings in reading order (the corners and the middles
// of the 5 % and 95 % lines, and the centre), the hold on the centre and the
// contacts step (which the check may leave out); with `handsOff`, the
// hands-off step before them all, with `wipe` the wipe step after the lines, and with `separation` the
// separation step after them all.
std::vector<Step> CheckSteps(int width, int height, int tolerancePerMille, bool handsOff = false, bool wipe = false,
                             bool separation = false);

}  // namespace check
