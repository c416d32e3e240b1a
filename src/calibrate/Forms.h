// Where a calibration goes: the X server's Coordinate Transformation Matrix,
// or libinput's calibration matrix, each the fit composed with what the
// device holds now.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calibrate/Affine.h"
#include "platform/Types.h"

namespace calibrate {

// libinput's calibration matrix: the first two rows of an affine map of the
// device's normalised coordinates (0..1 across and down), row after row.
using LibinputMatrix = std::array<double, 6>;
constexpr LibinputMatrix kIdentityLibinput{1, 0, 0, 0, 1, 0};

// The new Coordinate Transformation Matrix: `fit` (landed to target, client
// pixels of the window covering `screen`) composed with the device's `current`
// matrix (device fractions to fractions of `desktop`, the X root window), so
// that the screen mapping, turns and mirrors the current one holds are kept.
// Nothing when `current` is not invertible or the areas are empty.
std::optional<Matrix> ComposeX11(const Affine& fit, const Matrix& current, const RECT& screen, const RECT& desktop);

// The new libinput calibration matrix: `fit` on a screen of `width` x `height`
// pixels, which the compositor maps the device onto whole, composed with the
// device's `current` one (libinput applies it before that mapping).
LibinputMatrix ComposeLibinput(const Affine& fit, const LibinputMatrix& current, int width, int height);

// Whether a matrix maps the device's middle onto `desktop` (fractions 0..1 for
// both forms) and holds only finite numbers: a composed matrix that does not is refused.
bool MapsOntoDesktop(const Matrix& matrix);

// "a b c d e f", each with up to nine significant digits, as udev and libinput read them.
std::string LibinputText(const LibinputMatrix& matrix);

}  // namespace calibrate
