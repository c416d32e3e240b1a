/*
 * Composes and inverts plane maps by widening six parameters to a 3 x 3 matrix, working there, and
 * dropping the last row again. The affine Compose and Invert only wrap the matrix versions, so the
 * tests for singular and non-finite input stand in one place. Failure comes back as an empty
 * optional.
 */
#include "calibrate/Affine.h"

#include <algorithm>
#include <cmath>

namespace calibrate {

namespace {

// A determinant this small, against the size of the elements, folds the plane.
constexpr double kSingular = 1e-12;

bool AllFinite(const auto& values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Affine Compose(const Affine& outer, const Affine& inner)
{
    return ToAffine(Multiply(ToMatrix(outer), ToMatrix(inner)));
}

std::optional<Affine> Invert(const Affine& map)
{
    const std::optional<Matrix> inverse = Invert(ToMatrix(map));
    if (!inverse) {
        return std::nullopt;
    }
    // Dropping the last row loses nothing: for a matrix ending in (0 0 1) the last cofactors are
    // 0, 0 and the determinant, so the inverse ends the same way.
    return ToAffine(*inverse);
}

Matrix ToMatrix(const Affine& map)
{
    const auto& m = map.m;
    return {m[0], m[1], m[2], m[3], m[4], m[5], 0, 0, 1};
}

Affine ToAffine(const Matrix& matrix)
{
    return Affine{{matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5]}};
}

Matrix Multiply(const Matrix& outer, const Matrix& inner)
{
    Matrix product{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += outer[row * 3 + k] * inner[k * 3 + column];
            }
            product[row * 3 + column] = sum;
        }
    }
    return product;
}

std::optional<Matrix> Invert(const Matrix& m)
{
    if (!AllFinite(m)) {
        return std::nullopt;
    }
    // The cofactors, transposed, over the determinant.
    const Matrix cofactors{m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
                           m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
                           m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double determinant = m[0] * cofactors[0] + m[1] * cofactors[3] + m[2] * cofactors[6];
    double largest = 0;
    for (double v : m) {
        largest = std::max(largest, std::abs(v));
    }
    // The determinant sums products of three elements, so the bound grows with the cube of the
    // largest: ten times the identity has 1000 against 1e-12 * 1000. Negating the comparison also
    // refuses a NaN, and the zero matrix, where 0 > 0 fails.
    if (!(std::abs(determinant) > kSingular * largest * largest * largest)) {
        return std::nullopt;
    }
    Matrix inverse{};
    for (int i = 0; i < 9; ++i) {
        inverse[i] = cofactors[i] / determinant;
    }
    if (!AllFinite(inverse)) {
        return std::nullopt;
    }
    return inverse;
}

bool IsAffine(const Matrix& matrix)
{
    return matrix[6] == 0 && matrix[7] == 0 && matrix[8] == 1;
}

// The move is not scaled: (2, 2, 10, 0) takes (3, 4) to (16, 8).
Affine ScaleThenMove(double sx, double sy, double dx, double dy)
{
    return Affine{{sx, 0, dx, 0, sy, dy}};
}

}  // namespace calibrate
