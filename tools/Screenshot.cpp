// Takes the README's screenshot: the real program in Xvfb, a few strokes drawn
// with injected input, the screen read back and written as PNG.
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/e2e/XSession.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot FILE.png\n");
        return 2;
    }
    constexpr int W = 1280, H = 720;
    e2e::XServer x(W, H);
    if (!x.Ok()) {
        return 1;
    }
    e2e::Program program(x.Name(), {}, TOUCHTEST_BINARY_DIR);
    if (!e2e::WaitUntil([&] { return x.Grab(RECT{W - 135, H - 120, W - 134, H - 119})[0] == 0xFFFF00; })) {
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A near miss of a vertical line, and a diagonal across two bands.
    x.Drag({{(W * 1126 >> 12) - 3, 140},
            {(W * 1126 >> 12) - 1, 260},
            {(W * 1126 >> 12) + 2, 380},
            {(W * 1126 >> 12) + 4, 520}});
    std::vector<CPoint> diagonal;
    for (int i = 0; i <= 40; ++i) {
        diagonal.push_back(CPoint(700 + i * 8, 180 + i * 6 + (i % 3)));
    }
    x.Drag(diagonal);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::uint32_t> pixels = x.Grab(RECT{0, 0, W, H});
    for (std::uint32_t& p : pixels) {
        p |= 0xFF000000;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                             CAIRO_FORMAT_RGB24, W, H, W * 4);
    const bool ok = cairo_surface_write_to_png(s, argv[1]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    x.MovePointer(W / 2, H / 2);
    x.PressKey("Escape");
    x.PressKey("Escape");
    program.Wait();
    return ok ? 0 : 1;
}
