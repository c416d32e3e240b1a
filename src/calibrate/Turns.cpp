#include "calibrate/Turns.h"

#include <algorithm>
#include <cmath>

#include "calibrate/CalibrateTexts.h"

namespace calibrate {

namespace {

constexpr double kMostShare = 0.25;

// Target to landing in fractions of the screen, (u, v) -> (a u + b v + c, d u + e v + f).
Affine UnitTurn(Turn turn)
{
    switch (turn) {
    case Turn::kNone: return Affine{};
    case Turn::kClockwise90: return Affine{{0, 1, 0, -1, 0, 1}};
    case Turn::kHalf: return Affine{{-1, 0, 1, 0, -1, 1}};
    case Turn::kClockwise270: return Affine{{0, -1, 1, 1, 0, 0}};
    case Turn::kMirrorLeftRight: return Affine{{-1, 0, 1, 0, 1, 0}};
    case Turn::kMirrorTopBottom: return Affine{{1, 0, 0, 0, -1, 1}};
    case Turn::kMirrorMainDiagonal: return Affine{{0, 1, 0, 1, 0, 0}};
    case Turn::kMirrorOtherDiagonal: return Affine{{0, -1, 1, -1, 0, 1}};
    }
    return Affine{};
}

// The largest move of a corner under `map`, as a share of the screen's width or height.
double LargestCornerShare(const Affine& map, int width, int height)
{
    double largest = 0;
    for (const Point corner :
         {Point{0, 0}, Point{1.0 * width, 0}, Point{0, 1.0 * height}, Point{1.0 * width, 1.0 * height}}) {
        const Point moved = map.Apply(corner);
        largest = std::max({largest, std::abs(moved.x - corner.x) / width, std::abs(moved.y - corner.y) / height});
    }
    return std::isfinite(largest) ? largest : HUGE_VAL;
}

}  // namespace

Affine TurnMap(Turn turn, int width, int height)
{
    const Affine toUnit = ScaleThenMove(1.0 / width, 1.0 / height);
    const Affine toPixels = ScaleThenMove(width, height);
    return Compose(toPixels, Compose(UnitTurn(turn), toUnit));
}

std::string TurnText(Turn turn)
{
    return CalibrateTexts{}.TurnText(turn);
}

Plausibility JudgeCorrection(const Affine& correction, int width, int height)
{
    Plausibility best;
    best.largestShare = HUGE_VAL;
    if (width <= 0 || height <= 0) {
        return best;
    }
    for (int i = 0; i < kTurnCount; ++i) {
        const Turn turn = static_cast<Turn>(i);
        // A panel sitting exactly so is corrected by the turn's inverse: what is
        // left after the turn is what the panel is off by.
        const double share = LargestCornerShare(Compose(correction, TurnMap(turn, width, height)), width, height);
        if (share < best.largestShare) {
            best.turn = turn;
            best.largestShare = share;
        }
    }
    best.plausible = best.largestShare <= kMostShare;
    return best;
}

}  // namespace calibrate
