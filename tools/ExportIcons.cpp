// Writes the application icon's images as PNG files for the desktop's icon
// theme: touchtest-16.png and touchtest-32.png in the directory given.
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resources/AppIcon.h"

namespace {

bool Write(const platform::Icon& icon, const std::string& path)
{
    // Cairo's ARGB32 is premultiplied; the icon's pixels are opaque or fully transparent.
    std::vector<std::uint32_t> pixels(icon.argb);
    for (std::uint32_t& p : pixels) {
        if ((p >> 24) == 0) {
            p = 0;
        }
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, icon.width, icon.height, icon.width * 4);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_icons DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const platform::IconGroup& icons = resources::AppIcon();
    return Write(icons.small, dir + "/touchtest-16.png") && Write(icons.large, dir + "/touchtest-32.png") ? 0 : 1;
}
