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
#include <memory>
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
    Readout(const Readout&) = delete;
    Readout& operator=(const Readout&) = delete;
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

// The window, what it shows, and where the pointer last was.
struct Floor {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    std::unique_ptr<Readout> readout;
    int lastX = -1, lastY = -1;
};

// Draws the batch of events that begins with `e`, into `dirty`; false once
// the program is to end.
bool TakeBatch(Floor& f, SDL_Event& e, SDL_Rect& dirty)
{
    do {
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) {
            return false;
        }
        if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_LMASK) && f.lastX >= 0) {
            Trace(f.surface, f.lastX, f.lastY, e.motion.x, e.motion.y, dirty);
        }
        if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN) {
            f.lastX = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            f.lastY = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        }
    } while (SDL_PollEvent(&e));
    return true;
}

// Puts the trace drawn and, with it, the readout laid out anew.
void PutBatch(Floor& f, const SDL_Rect& dirty)
{
    if (dirty.w <= 0) {
        return;
    }
    std::vector<SDL_Rect> rects{dirty};
    if (f.readout) {
        f.readout->Draw(f.lastX, f.lastY);
        rects.push_back(kReadout);
    }
    SDL_UpdateWindowSurfaceRects(f.window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    Floor f;
    f.window = SDL_CreateWindow("floor", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS);
    f.surface = f.window ? SDL_GetWindowSurface(f.window) : nullptr;
    if (!f.surface) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(f.surface, nullptr, kField);
    if (argc > 1 && std::strcmp(argv[1], "--readout") == 0) {
        f.readout = std::make_unique<Readout>(f.surface);
        f.readout->Draw(0, 0);
    }
    SDL_UpdateWindowSurface(f.window);
    SDL_Rect dirty{0, 0, 0, 0};
    for (SDL_Event e; SDL_WaitEvent(&e) && TakeBatch(f, e, dirty); dirty = SDL_Rect{0, 0, 0, 0}) {
        PutBatch(f, dirty);
    }
    f.readout.reset();
    SDL_Quit();
    return 0;
}
