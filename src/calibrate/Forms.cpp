/*
 * Turns a fit in client pixels into the matrix a device is to hold, for the X server or for
 * libinput. Both forms change the fit's units to fractions by wrapping it between a scaling and
 * its inverse, then apply it after the current matrix, so what the device already holds is kept.
 */
#include "calibrate/Forms.h"

#include <cmath>
#include <cstdio>

namespace calibrate {

namespace {

double Width(const RECT& r)
{
    return static_cast<double>(r.right) - r.left;
}

double Height(const RECT& r)
{
    return static_cast<double>(r.bottom) - r.top;
}

}  // namespace

std::optional<Matrix> ComposeX11(const Affine& fit, const Matrix& current, const RECT& screen, const RECT& desktop)
{
    if (Width(screen) <= 0 || Height(screen) <= 0 || Width(desktop) <= 0 || Height(desktop) <= 0 || !Invert(current)) {
        return std::nullopt;
    }
    // Client pixels to fractions of the desktop: where the current matrix put
    // the landing, and where the corrected one must put it.
    const Affine toDesktop =
        ScaleThenMove(1 / Width(desktop), 1 / Height(desktop), (screen.left - desktop.left) / Width(desktop),
                      (screen.top - desktop.top) / Height(desktop));
    // With a 1920 pixel wide screen as the right half of a 3840 pixel desktop, client x 960 is the
    // fraction 0.25 + 0.5 = 0.75.
    const std::optional<Affine> toClient = Invert(toDesktop);
    if (!toClient) {
        return std::nullopt;
    }
    const Matrix correction = ToMatrix(Compose(toDesktop, Compose(fit, *toClient)));
    return Multiply(correction, current);
}

LibinputMatrix ComposeLibinput(const Affine& fit, const LibinputMatrix& current, int width, int height)
{
    const Affine toPixels = ScaleThenMove(width, height);
    const Affine toUnit = ScaleThenMove(1.0 / width, 1.0 / height);
    // Read from the inside out: current matrix, to pixels, fit, back to fractions. Width and
    // height must not be zero.
    const Affine composed = Compose(toUnit, Compose(fit, Compose(toPixels, Affine{current})));
    return composed.m;
}

bool MapsOntoDesktop(const Matrix& m)
{
    for (double v : m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    // The middle is (0.5, 0.5), and w is its homogeneous divisor, 1 for an affine matrix.
    const double w = m[6] * 0.5 + m[7] * 0.5 + m[8];
    if (!(w > 0)) {
        return false;
    }
    const double u = (m[0] * 0.5 + m[1] * 0.5 + m[2]) / w;
    const double v = (m[3] * 0.5 + m[4] * 0.5 + m[5]) / w;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

std::string LibinputText(const LibinputMatrix& matrix)
{
    std::string text;
    for (double value : matrix) {
        char number[32];
        // Adding 0.0 turns a negative zero into a plain 0.
        std::snprintf(number, sizeof number, "%.9g", value + 0.0);
        text += text.empty() ? "" : " ";
        text += number;
    }
    return text;
}

}  // namespace calibrate
