// Clip memory against the catalogue's size: the shipped pack opened once, and twice under
// other names (a library twice the size, as a user's own sounds would make it), each clip
// played once through the headless mixer. The figures are the bytes of PCM the buffers hold
// at the end and at most, against the budget, and the buffers let go to stay within it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_voice.h"

namespace {

std::vector<std::filesystem::path> ShippedClips() {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(HONKAROO_SOURCE_ASSETS) / "Sounds")) {
        if (entry.path().extension() == ".ogg") out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void BM_PlayEveryClip(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const std::vector<std::filesystem::path> files = ShippedClips();
    std::size_t peakBytes = 0, endBytes = 0, budget = 0;
    std::uint64_t evictions = 0;
    for (auto _ : state) {
        engine::AudioSystemOptions options;
        options.mode = engine::AudioMode::Loopback;
        budget = options.bufferBudgetBytes;
        engine::AudioSystem audio(options);
        auto voice = audio.CreateVoice();
        std::vector<std::shared_ptr<engine::AudioClip>> library;
        for (int copy = 0; copy < copies; ++copy) {
            for (const auto& file : files) {
                library.push_back(
                    engine::AudioClip::Open(file, "copy" + std::to_string(copy) + "/" + file.string()));
            }
        }
        for (const auto& clip : library) {
            voice->PlayOneShot(clip);
            audio.Render(0.02);  // a little of each, as a user trying sounds out
            peakBytes = std::max(peakBytes, audio.cachedBufferBytes());
        }
        endBytes = audio.cachedBufferBytes();
        evictions = audio.bufferEvictions();
    }
    state.counters["clips"] = static_cast<double>(files.size() * copies);
    state.counters["peak_buffer_mib"] = static_cast<double>(peakBytes) / (1 << 20);
    state.counters["end_buffer_mib"] = static_cast<double>(endBytes) / (1 << 20);
    state.counters["budget_mib"] = static_cast<double>(budget) / (1 << 20);
    state.counters["evictions"] = static_cast<double>(evictions);
}
BENCHMARK(BM_PlayEveryClip)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
