// Reading the library: the index of a generated library loaded from its one file, and the
// My sounds topic built from it (what the first look at the library costs once a session).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "services/library/library_index.h"

namespace {

void BM_LoadLibraryIndex(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("honkaroo-index-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const int count = static_cast<int>(state.range(0));
    std::string text = "{\"version\": 1,\n\"sounds\": [";
    for (int i = 0; i < count; ++i) {
        text += (i ? ",\n" : "\n") + std::string("[\"") + std::to_string(1000000000000000 + i) +
                "\",\"Kazoo Honk " + std::to_string(i) + "\",\"clip-" + std::to_string(i) +
                ".wav\",-3.0,0.25]";
    }
    text += "],\n\"ignored\": []}\n";
    std::ofstream(folder / "library.json") << text;
    std::size_t loaded = 0;
    for (auto _ : state) {
        services::LibraryIndex index(folder / "library.json");
        loaded = index.sounds().size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["sounds"] = static_cast<double>(loaded);
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_LoadLibraryIndex)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);
