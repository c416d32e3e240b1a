// Writes the application's icon as an .ico file, 32 x 32 and 16 x 16 in 32-bit
// colour with alpha, from the same pixels the window shows: the executable's
// icon resource 128 is compiled from it.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "resources/AppIcon.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One image: a bitmap header of twice the height (colour, then mask), the
// colour rows bottom first, then the 1-bit mask, set where transparent.
std::vector<std::uint8_t> Image(const platform::Icon& icon)
{
    const int maskRow = (icon.width + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(icon.width));
    Put32(out, static_cast<std::uint32_t>(icon.height * 2));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(icon.width * icon.height * 4 + maskRow * icon.height));
    for (int i = 0; i < 4; ++i) {
        Put32(out, 0);
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        for (int x = 0; x < icon.width; ++x) {
            Put32(out, icon.argb[static_cast<std::size_t>(y * icon.width + x)]);  // B, G, R, A in memory
        }
    }
    for (int y = icon.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
        for (int x = 0; x < icon.width; ++x) {
            if ((icon.argb[static_cast<std::size_t>(y * icon.width + x)] >> 24) == 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_file FILE.ico\n");
        return 2;
    }
    const platform::IconGroup& icons = resources::AppIcon();
    const std::vector<std::uint8_t> images[2] = {Image(icons.large), Image(icons.small)};
    const platform::Icon* sizes[2] = {&icons.large, &icons.small};
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);  // an icon, not a cursor
    Put16(file, 2);
    std::uint32_t offset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        file.push_back(static_cast<std::uint8_t>(sizes[i]->width));
        file.push_back(static_cast<std::uint8_t>(sizes[i]->height));
        file.push_back(0);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, 32);
        Put32(file, static_cast<std::uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) {
        file.insert(file.end(), image.begin(), image.end());
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    const bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return out && std::fclose(out) == 0 && ok ? 0 : 1;
}
