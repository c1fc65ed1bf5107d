// The press-to-play baseline: a bare SDL2 window that blocks on events and, on each left
// button press, starts a short OpenAL sound at once, printing the steady clock (CLOCK_MONOTONIC)
// just after the play call, as `honkaroo --bench-seconds` prints its own. Nothing else runs.
//
//   bare_press SECONDS     prints "idle_begins", then "play_call_ns N" per press; exits after
//                          SECONDS, or when the window is closed
#include <AL/al.h>
#include <AL/alc.h>
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 60;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_press: no video device: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_press", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                          960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_press: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 32, 32, 48, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        std::fprintf(stderr, "bare_press: cannot open the OpenAL output\n");
        return 1;
    }
    // A tenth of a second of a 440 Hz tone.
    constexpr int kRate = 48000;
    std::vector<short> tone(kRate / 10);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i) / kRate));
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, tone.data(), static_cast<ALsizei>(tone.size() * sizeof(short)),
                 kRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));

    std::printf("idle_begins\n");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        SDL_Event e;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(left) + 1)) continue;
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            alSourceRewind(source);
            alSourcePlay(source);
            std::printf("play_call_ns %lld\n", SteadyNs());
            std::fflush(stdout);
        }
    }
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
