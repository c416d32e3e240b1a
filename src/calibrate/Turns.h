// The eight ways a panel can sit on its screen turned or mirrored, and whether
// a correction is plausible: a panel that is merely off moves no corner of the
// screen by more than a quarter of its size.
#pragma once

#include <optional>
#include <string>

#include "calibrate/Affine.h"

namespace calibrate {

enum class Turn {
    kNone,
    kClockwise90,
    kHalf,
    kClockwise270,
    kMirrorLeftRight,
    kMirrorTopBottom,
    kMirrorMainDiagonal,   // top left to bottom right
    kMirrorOtherDiagonal,  // top right to bottom left
};
constexpr int kTurnCount = 8;

// Where a tap on a screen of `width` x `height` pixels lands on a panel sitting
// so: target to landing, client pixels.
Affine TurnMap(Turn turn, int width, int height);

// "the panel is turned 90° clockwise", "... mirrored left to right"; empty for kNone.
std::string TurnText(Turn turn);

struct Plausibility {
    bool plausible = false;
    Turn turn = Turn::kNone;  // how the panel sits, which the correction undoes
    double largestShare = 0;  // how far the correction, less the turn, moves a corner: a share of the screen's size
};

// Whether `correction` (landed to target, client pixels) moves each corner of
// the screen by at most a quarter of its size in each direction, once one of
// the eight turns is undone (the nearest one).
Plausibility JudgeCorrection(const Affine& correction, int width, int height);

}  // namespace calibrate
