// The baseline for the app's start-up and memory figures: a bare SDL2 program that opens a
// window (or, with --headless, a software renderer on a surface in memory, which is what the
// app's headless mode draws into), opens DejaVu Sans through SDL2_ttf, draws one frame with
// one line of text, presents it and prints the figures `honkaroo --bench` prints, in the same
// form: the start-up lines the moment the frame is presented, then the peak memory.
//
// --hold SECONDS keeps the window up (events pumped) that long before the program exits.
// --blend FRAMES then draws FRAMES frames at 60 Hz, each one full-window blended layer over the
// clear colour, and prints the CPU time per frame (the baseline of the app's animated frames).
// --idle SECONDS then waits on events that long, as a loop that blocks on them does, and
// prints the CPU share it took (the baseline of the app's idle loop).
//
// Built a second time as floor_pack (BARE_SDL_HOLDS_PACK), it also opens OpenAL's default
// output and holds every clip under --pack DIR as 16-bit PCM in OpenAL buffers, each played
// once: the least memory a program can hold the app's sounds in.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/host/process_stats.h"

#ifdef BARE_SDL_HOLDS_PACK
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <filesystem>
#include <vector>
#endif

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

#ifdef BARE_SDL_HOLDS_PACK
// Every clip under `dir` as a 16-bit stereo buffer, played through once on one source.
int HoldPack(const char* dir) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return Fail("cannot open the OpenAL output", "alcOpenDevice");
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    ALuint source = 0;
    alGenSources(1, &source);
    int clips = 0;
    std::int64_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".ogg") continue;
        SF_INFO info{};
        SNDFILE* file = sf_open(entry.path().c_str(), SFM_READ, &info);
        if (!file) continue;
        std::vector<short> pcm;
        std::vector<short> chunk(4096 * static_cast<std::size_t>(info.channels));
        for (sf_count_t got; (got = sf_readf_short(file, chunk.data(), 4096)) > 0;) {
            pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * info.channels);
        }
        sf_close(file);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(short)), info.samplerate);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(source);
        SDL_Delay(1);
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        bytes += static_cast<std::int64_t>(pcm.size() * sizeof(short));
        ++clips;
    }
    std::printf("pack_clips %d\npack_bytes %lld\n", clips, static_cast<long long>(bytes));
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const auto mainStarted = std::chrono::steady_clock::now();
    bool headless = false;
    double hold = 0, idle = 0;
    int blendFrames = 0;
    const char* pack = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) {
            hold = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--blend") == 0 && i + 1 < argc) {
            blendFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            idle = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--pack") == 0 && i + 1 < argc) {
            pack = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bare_sdl [--headless] [--hold SECONDS] [--blend FRAMES] [--idle SECONDS] "
                         "[--pack DIR]\n");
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
    if (blendFrames > 0) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Texture* layer =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h, 0x80FFC040u);
        SDL_UpdateTexture(layer, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        const double cpu = engine::ProcessCpuSeconds();
        auto next = std::chrono::steady_clock::now();
        for (int f = 0; f < blendFrames; ++f) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_SetRenderDrawColor(renderer, 32, 32, 48, 255);
            SDL_RenderClear(renderer);
            SDL_SetTextureAlphaMod(layer, static_cast<Uint8>(128 + f % 64));  // a layer that changes
            SDL_RenderCopy(renderer, layer, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            next += std::chrono::microseconds(16667);
            const auto now = std::chrono::steady_clock::now();
            if (now < next)
                SDL_Delay(static_cast<Uint32>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
        }
        std::printf("cpu_ms_per_blended_frame %.3f\n",
                    1000 * (engine::ProcessCpuSeconds() - cpu) / blendFrames);
        SDL_DestroyTexture(layer);
    }
    if (idle > 0) {
        const double cpu = engine::ProcessCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        const auto end = started + std::chrono::duration<double>(idle);
        for (auto now = started; now < end; now = std::chrono::steady_clock::now()) {
            SDL_Event e;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
            if (SDL_WaitEventTimeout(&e, static_cast<int>(left) + 1) && e.type == SDL_QUIT) break;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("idle_cpu_percent %.3f\n", 100 * (engine::ProcessCpuSeconds() - cpu) / wall);
    }
    if (pack) {
#ifdef BARE_SDL_HOLDS_PACK
        if (int status = HoldPack(pack); status != 0) return status;
#else
        return Fail("--pack", "this build is bare_sdl; floor_pack holds a pack");
#endif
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
