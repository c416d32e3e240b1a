// A do-nothing SDL client: it shows a black window over the first display and
// prints a line for each finger event, "down|motion|up NS FINGER X Y", with the
// moment it arrived (CLOCK_MONOTONIC, ns), SDL's finger id and its position
// (fractions of the window). The rig's tests read what reached a client; the
// touch benchmark times the compositor's own delivery with it.
#include <SDL.h>

#include <cstdio>
#include <ctime>

namespace {

long long NowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

const char* FingerKind(Uint32 type)
{
    switch (type) {
    case SDL_FINGERDOWN: return "down";
    case SDL_FINGERMOTION: return "motion";
    case SDL_FINGERUP: return "up";
    default: return nullptr;
    }
}

}  // namespace

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "touch probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("touch probe", 0, 0, 640, 480, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "touch probe: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
        if (const char* kind = FingerKind(event.type)) {
            std::printf("%s %lld %lld %.6f %.6f\n", kind, NowNs(), static_cast<long long>(event.tfinger.fingerId),
                        static_cast<double>(event.tfinger.x), static_cast<double>(event.tfinger.y));
            std::fflush(stdout);
        } else if (event.type == SDL_WINDOWEVENT) {
            // A surface the compositor can show, and so give touch to.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_Quit();
    return 0;
}
