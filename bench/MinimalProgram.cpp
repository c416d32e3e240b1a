// The floor the program is measured against: the least an SDL program does to
// show what it shows. A full-screen window surface filled with the field,
// shown in one put; while the left button is held, a white trace from each
// motion to the next, put at once after each batch of events. Given
// --readout, it also lays out the pointer's coordinates with Pango at each
// batch and puts them with the trace, the way a program without a glyph
// cache would. Escape or a close request ends it.
#include <SDL.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr Uint32 kField = 0x005700;
constexpr Uint32 kTrace = 0xFFFFFF;
constexpr int kHalfWidth = 1;                // the trace is 3 pixels wide
constexpr SDL_Rect kReadout{8, 8, 240, 56};  // where the two lines of coordinates go

void Dot(SDL_Surface* s, int x, int y, SDL_Rect& dirty)
{
    const SDL_Rect dot{x - kHalfWidth, y - kHalfWidth, 2 * kHalfWidth + 1, 2 * kHalfWidth + 1};
    SDL_FillRect(s, &dot, kTrace);
    SDL_UnionRect(&dirty, &dot, &dirty);
}

// A straight trace from (x0, y0) to (x1, y1), a dot at each step.
void Trace(SDL_Surface* s, int x0, int y0, int x1, int y1, SDL_Rect& dirty)
{
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
        Dot(s, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, dirty);
    }
}

struct Readout {
    cairo_surface_t* target = nullptr;
    cairo_t* cairo = nullptr;
    PangoLayout* layout = nullptr;

    explicit Readout(SDL_Surface* s)
    {
        target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_RGB24, s->w,
                                                     s->h, s->pitch);
        cairo = cairo_create(target);
        layout = pango_cairo_create_layout(cairo);
        PangoFontDescription* font = pango_font_description_from_string("Sans 16px");
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
    }
    ~Readout()
    {
        g_object_unref(layout);
        cairo_destroy(cairo);
        cairo_surface_destroy(target);
    }
    void Draw(int x, int y)
    {
        char text[64];
        std::snprintf(text, sizeof text, "X = %d\nY = %d", x, y);
        pango_layout_set_text(layout, text, -1);
        cairo_rectangle(cairo, kReadout.x, kReadout.y, kReadout.w, kReadout.h);
        cairo_set_source_rgb(cairo, 0, 0x57 / 255.0, 0);
        cairo_fill(cairo);
        cairo_move_to(cairo, kReadout.x, kReadout.y);
        cairo_set_source_rgb(cairo, 1, 1, 1);
        pango_cairo_show_layout(cairo, layout);
        cairo_surface_flush(target);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const bool withReadout = argc > 1 && std::strcmp(argv[1], "--readout") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(s, nullptr, kField);
    Readout* readout = withReadout ? new Readout(s) : nullptr;
    if (readout) {
        readout->Draw(0, 0);
    }
    SDL_UpdateWindowSurface(window);
    int lastX = -1, lastY = -1;
    for (SDL_Event e; SDL_WaitEvent(&e);) {
        SDL_Rect dirty{0, 0, 0, 0};
        do {
            if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) {
                delete readout;
                SDL_Quit();
                return 0;
            }
            if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK) && lastX >= 0) {
                Trace(s, lastX, lastY, e.motion.x, e.motion.y, dirty);
            }
            if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN) {
                lastX = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
                lastY = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            }
        } while (SDL_PollEvent(&e));
        std::vector<SDL_Rect> rects;
        if (dirty.w > 0) {
            rects.push_back(dirty);
        }
        if (readout && dirty.w > 0) {
            readout->Draw(lastX, lastY);
            rects.push_back(kReadout);
        }
        if (!rects.empty()) {
            SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
        }
    }
    return 0;
}
