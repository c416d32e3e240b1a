// The application's icon: a yellow pencil with a black outline and a dark red end
// at the top right, its point at the bottom left, trailing a yellow scribble.
// Drawn in 16 colours; '.' is transparent.
#include "resources/AppIcon.h"

namespace resources {

namespace {

constexpr const char* kLarge[32] = {
    "................................", "........................KK......", ".......................KKKK.....",
    "......................KKKRRK....", ".....................KKKRRRRK...", "....................KKKRRRRRRK..",
    "...................KKKYKRRRRRKK.", "..................KKKYYYKRRRKKK.", ".................KKKYYYYYKRKKK..",
    "................KKKYYYYYOOKKK...", "...............KKKYYYYYOOKKK....", "..............KKKYYYYYOOKKK.....",
    ".............KKKYYYYYOOKKK......", "............KKKYYYYYOOKKK.......", "...........KKKYYYYYOOKKK........",
    "..........KKKYYYYYOOKKK.........", ".........KKKYYYYYOOKKK..........", "........KKKYYYYYOOKKK...........",
    ".......KKKYYYYYOOKKK............", "......KKKYYYYYOOKKK.............", "......KKYYYYYOOKKK..............",
    "......KGYYYYOOKKK...............", ".....KKGGYYOOKKK................", ".....KKGGGOOKKK.................",
    ".....KGGGGGKKK..................", "....KKGGKKKKK...................", "....KKKKKK............YYY.......",
    "....KKK.YY..........YYYYYYY.....", "...YY...YYYY.......YYYY..YYY....", "...YY.....YYY.....YYY......YY...",
    "...Y........YYY.YYYY........YY..", ".............YYYYY...........Y..",
};

constexpr const char* kSmall[16] = {
    "............K...", "...........KKK..", "..........KKRRK.", ".........KKKRRKK",
    "........KKYYKKK.", ".......KKYYOKK..", "......KKYYOKK...", ".....KKYYOKK....",
    "....KKYYOKK.....", "...KKYYOKK......", "...KYYOKK.......", "..KKGOKK........",
    "..KGKKK.........", "..KKK.....YYYY..", ".YY.YYY..YY..YY.", "......YYY.....Y.",
};

std::uint32_t Colour(char c)
{
    switch (c) {
    case 'K': return 0xFF000000;  // black
    case 'Y': return 0xFFFFFF00;  // yellow
    case 'O': return 0xFF808000;  // dark yellow, the pencil's shaded side
    case 'R': return 0xFF800000;  // dark red
    case 'G': return 0xFFC0C0C0;  // light grey, the sharpened wood
    default: return 0x00000000;   // transparent
    }
}

platform::Icon Decode(const char* const* rows, int size)
{
    platform::Icon icon{size, size, {}};
    icon.argb.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.argb.push_back(Colour(rows[y][x]));
        }
    }
    return icon;
}

}  // namespace

const platform::IconGroup& AppIcon()
{
    static const platform::IconGroup group{Decode(kLarge, 32), Decode(kSmall, 16)};
    return group;
}

}  // namespace resources
