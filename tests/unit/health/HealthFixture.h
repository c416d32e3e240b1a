// Screens and strokes the health tests share: a screen of 0.1 mm pixels, and
// strokes moving right at a set speed.
#pragma once

#include <vector>

#include "measure/Stroke.h"

namespace health_test {

// 1920 x 1080 pixels of 0.1 mm.
inline measure::Screen TenthMmScreen()
{
    measure::Screen screen;
    screen.width = 1920;
    screen.height = 1080;
    screen.size = measure::PhysicalSize::FromMillimetres({192.0, 108.0}, 1920, 1080);
    return screen;
}

constexpr float kPxPerMm = 10.0f;

// Samples every 10 ms for 100 ms, from (100 mm, 50 mm) rightwards at `mmPerS`.
inline std::vector<measure::Sample> MovingRight(double mmPerS, double startMs = 0)
{
    std::vector<measure::Sample> samples;
    for (int i = 0; i <= 10; ++i) {
        const double ms = i * 10.0;
        samples.push_back(measure::Sample{static_cast<float>((100.0 + mmPerS * ms / 1000.0) * kPxPerMm),
                                          50.0f * kPxPerMm, startMs + ms});
    }
    return samples;
}

}  // namespace health_test
