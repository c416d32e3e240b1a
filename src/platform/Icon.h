// Icons: images of 0xAARRGGBB pixels, in the sizes a window shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row after row, alpha in the top byte
};

struct IconGroup {
    Icon large;  // 32 x 32, for the window and while minimised
    Icon small;  // 16 x 16, for task lists and title bars
};

}  // namespace platform

using HICON = const platform::IconGroup*;
