// Helpers for checking pixels: the first wrong pixel, named in the failure.
#pragma once

#include <gtest/gtest.h>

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
