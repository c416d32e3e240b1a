// Plane maps for calibration: points, the affine map of six parameters, and
// the 3 x 3 matrices the window systems hold (row after row, acting on the
// column (x, y, 1)).
#pragma once

#include <array>
#include <optional>

#include "platform/TouchDevices.h"

namespace calibrate {

struct Point {
    double x = 0;
    double y = 0;
};

// x' = a x + b y + c, y' = d x + e y + f, as m = {a, b, c, d, e, f}.
struct Affine {
    std::array<double, 6> m{1, 0, 0, 0, 1, 0};

    Point Apply(Point p) const { return {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]}; }
    double Determinant() const { return m[0] * m[4] - m[1] * m[3]; }
};

using Matrix = platform::TouchMatrix;

constexpr Matrix kIdentityMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

// `outer` after `inner`: the map that applies `inner` first.
Affine Compose(const Affine& outer, const Affine& inner);
// Nothing when the map folds the plane onto a line or holds a NaN or an infinity.
std::optional<Affine> Invert(const Affine& map);

// The same map as a matrix whose last row is (0 0 1), and back (the last row ignored).
Matrix ToMatrix(const Affine& map);
Affine ToAffine(const Matrix& matrix);

// `outer` after `inner`, as matrices multiply.
Matrix Multiply(const Matrix& outer, const Matrix& inner);
// Nothing for a singular matrix or one holding a NaN or an infinity.
std::optional<Matrix> Invert(const Matrix& matrix);
// Whether the last row is (0 0 1), as every matrix a calibration writes has.
bool IsAffine(const Matrix& matrix);

// Scales x by sx and y by sy, then moves by (dx, dy).
Affine ScaleThenMove(double sx, double sy, double dx = 0, double dy = 0);

}  // namespace calibrate
