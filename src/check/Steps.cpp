/*
 * Lays out the list of steps a check walks through, with the tap and hold targets taken from the
 * pattern's reference lines so that they follow the screen size.
 */
#include "check/Steps.h"

namespace check {

std::vector<Step> CheckSteps(int width, int height, int tolerancePerMille, bool handsOff, bool wipe, bool separation)
{
    const auto lines = pattern::ReferenceLines(width, height, tolerancePerMille);
    std::vector<Step> steps;
    if (handsOff) {
        steps.push_back(Step{StepKind::HandsOff, "hands-off", -1, {}});
    }
    for (int i = 0; i < kLineSteps; ++i) {
        steps.push_back(Step{StepKind::Line, "line " + std::to_string(i + 1), i, {}});
    }
    if (wipe) {
        steps.push_back(Step{StepKind::Wipe, "wipe", -1, {}});
    }
    // The 5 %, 50 % and 95 % lines of each axis: indices 0, 2, 4 (vertical) and 5, 7, 9 (horizontal).
    constexpr int kColumns[3] = {0, 2, 4};
    constexpr int kRows[3] = {5, 7, 9};
    int tap = 0;
    for (const int row : kRows) {
        for (const int column : kColumns) {
            const measure::Crossing at{lines[column].position, lines[row].position};
            steps.push_back(Step{StepKind::Tap, "tap " + std::to_string(++tap), -1, at});
        }
    }
    // The same crossing as tap 5.
    steps.push_back(Step{StepKind::Hold, "hold", -1, {lines[2].position, lines[7].position}});
    steps.push_back(Step{StepKind::Contacts, "contacts", -1, {}});
    // Must stay last: ReadSeparation looks for it only there.
    if (separation) {
        steps.push_back(Step{StepKind::Separation, "separation", -1, {}});
    }
    return steps;
}

}  // namespace check
