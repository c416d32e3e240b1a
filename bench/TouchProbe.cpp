// A do-nothing SDL client for the touch benchmark: it shows a black window
// over the first display and prints, for each finger event, the moment it
// arrived (CLOCK_MONOTONIC, ns), so that the compositor's own delivery time
// can stand beside the program's, measured in the same run.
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
