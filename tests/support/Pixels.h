// Helpers for checking pixels: the first wrong pixel, named in the failure.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace testing_support {

// Surface colours, 0x00RRGGBB.
constexpr std::uint32_t kGreen = 0x005700;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kRed = 0xFF0000;
// The traces of the contacts after the primary, in the order they land; then again from the first.
constexpr std::uint32_t kContactColours[] = {0x00FFFF, 0xFF00FF, 0xFF8000, 0x0080FF, 0x00E040, 0xFFA0E0,
                                             0xA060FF, 0x906030, 0xC0E080, 0xE04080, 0x808080};
inline std::uint32_t ContactColour(std::size_t order)
{
    return kContactColours[order % (sizeof kContactColours / sizeof kContactColours[0])];
}

using PixelAt = std::function<std::uint32_t(int x, int y)>;

// Compares every pixel of a width x height image with what `expected` says;
// reports the first difference and how many there were. `skip` leaves pixels out.
inline ::testing::AssertionResult PixelsMatch(int width, int height, const PixelAt& actual, const PixelAt& expected,
                                              const std::function<bool(int, int)>& skip = {})
{
    long long bad = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (skip && skip(x, y)) {
                continue;
            }
            const std::uint32_t a = actual(x, y) & 0xFFFFFF;
            const std::uint32_t e = expected(x, y) & 0xFFFFFF;
            if (a != e) {
                if (bad == 0) {
                    char text[128];
                    std::snprintf(text, sizeof text, "first bad pixel (%d, %d): expected %06X, actual %06X", x, y, e,
                                  a);
                    first = text;
                }
                ++bad;
            }
        }
    }
    if (bad == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << first << "; " << bad << " bad pixels in " << width << " x " << height;
}

}  // namespace testing_support
