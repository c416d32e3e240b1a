// Panels that sit off their screens in known ways, and taps on them with
// seeded noise, for the calibration's tests.
#pragma once

#include <cmath>
#include <random>
#include <string>

#include "calibrate/Affine.h"
#include "calibrate/Turns.h"
#include "measure/PhysicalSize.h"
#include "measure/Stroke.h"

namespace calibrate::panels {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kPi = 3.14159265358979323846;

// A 24-inch panel: 0.2745 mm per pixel both ways.
inline measure::Screen PanelScreen()
{
    measure::Screen screen;
    screen.width = kWidth;
    screen.height = kHeight;
    screen.size = measure::PhysicalSize::FromMillimetres({527.04, 296.46}, kWidth, kHeight);
    return screen;
}

inline Point MmPerPixel()
{
    const measure::Screen screen = PanelScreen();
    return {screen.size.MmPerPixelX(), screen.size.MmPerPixelY()};
}

// Where a panel sitting so puts a tap aimed at a target (client pixels):
// turned about the screen's middle by `degrees` (clockwise on the screen),
// scaled by `scale` about it, then moved by (dxMm, dyMm).
inline Affine Sitting(double degrees, double scale, double dxMm, double dyMm)
{
    const Point mm = MmPerPixel();
    const double c = std::cos(degrees * kPi / 180) * scale, s = std::sin(degrees * kPi / 180) * scale;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    const Affine about{{c, -s, cx - c * cx + s * cy + dxMm / mm.x, s, c, cy - s * cx - c * cy + dyMm / mm.y}};
    return about;
}

struct Distortion {
    std::string name;
    Affine panel;  // target to landing, client pixels
};

// Seeded noise of up to `mm` either way on each axis, in pixels.
class Noise {
public:
    explicit Noise(double mm, unsigned seed = 24) : m_engine(seed), m_mm(mm) {}
    Point Add(Point p)
    {
        std::uniform_real_distribution<double> spread(-m_mm, m_mm);
        const Point mm = MmPerPixel();
        return {p.x + spread(m_engine) / mm.x, p.y + spread(m_engine) / mm.y};
    }

private:
    std::mt19937 m_engine;
    double m_mm;
};

}  // namespace calibrate::panels
