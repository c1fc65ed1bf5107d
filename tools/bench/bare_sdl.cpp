// The baseline for the app's start-up and memory figures: a bare SDL2 program that opens a
// window (or, with --headless, a software renderer on a surface in memory, which is what the
// app's headless mode draws into), opens DejaVu Sans through SDL2_ttf, draws one frame with
// one line of text, presents it and prints the figures `honkaroo --bench` prints, in the same
// form: the start-up lines the moment the frame is presented, then the peak memory.
//
// --hold SECONDS keeps the window up (events pumped) that long before the program exits.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/host/process_stats.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 540;
constexpr int kHeight = 960;

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "bare_sdl: %s (%s)\n", what, why);
    return 1;
}

// One frame: clear, one line of text in the middle, present.
bool DrawFrame(SDL_Renderer* renderer, TTF_Font* font) {
    SDL_SetRenderDrawColor(renderer, 32, 32, 48, 255);
    SDL_RenderClear(renderer);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Loading...", SDL_Color{255, 255, 255, 255});
    if (!text) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, text);
    const SDL_Rect at{(kWidth - text->w) / 2, (kHeight - text->h) / 2, text->w, text->h};
    SDL_FreeSurface(text);
    if (!texture) return false;
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_RenderPresent(renderer);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainStarted = std::chrono::steady_clock::now();
    bool headless = false;
    double hold = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
            hold = std::strtod(argv[++i], nullptr);
        } else {
            std::fprintf(stderr, "usage: bare_sdl [--headless] [--hold SECONDS]\n");
            return 2;
        }
    }

    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return Fail("cannot allocate the frame", SDL_GetError());
        renderer = SDL_CreateSoftwareRenderer(surface);
    } else {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video device", SDL_GetError());
        window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window) return Fail("cannot open a window", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return Fail("cannot create a renderer", SDL_GetError());
    if (TTF_Init() != 0) return Fail("SDL_ttf failed to start", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(kFont, 32);
    if (!font) return Fail(kFont, TTF_GetError());
    if (!DrawFrame(renderer, font)) return Fail("cannot draw the text", SDL_GetError());

    const double sinceMain =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStarted).count();
    std::printf("start_to_first_frame_ms %.0f\nmain_to_first_frame_ms %.2f\n", engine::MsSinceProcessStart(),
                sinceMain);
    std::fflush(stdout);

    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(hold);
    while (std::chrono::steady_clock::now() < until) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_Delay(16);
    }
    std::printf("peak_rss_kb %ld\n", engine::PeakRssKb());

    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
