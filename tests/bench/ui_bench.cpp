#include <benchmark/benchmark.h>

#include "engine/render/offscreen.h"
#include "engine/ui/ui_system.h"
#include "tests/gallery/gallery_scene.h"

using namespace engine;

namespace {

// One frame of the runtime with the gallery loaded: hooks, updates, layout (no drawing).
void BM_GalleryFrameUpdate(benchmark::State& state) {
    Runtime runtime(gallery::RuntimeOptions());
    gallery::Load(runtime, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) runtime.Frame(1.0 / 60);
}

// Collecting the gallery's draw commands (layout, traversal, text layout from its cache).
void BM_GalleryBuildDrawList(benchmark::State& state) {
    Runtime runtime(gallery::RuntimeOptions());
    gallery::Load(runtime, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawList list;
    for (auto _ : state) {
        UiSystem::Of(runtime).BuildDrawList(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}

// A full redraw of the gallery in software with warm texture caches: what a window pays for a
// frame in which something changed.
void BM_GalleryDrawSoftware(benchmark::State& state) {
    Runtime runtime(gallery::RuntimeOptions());
    gallery::Load(runtime, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawList list;
    UiSystem::Of(runtime).BuildDrawList(list);
    OffscreenTarget target(list.width, list.height);
    target.Draw(list);  // fills the caches
    for (auto _ : state) {
        UiSystem::Of(runtime).BuildDrawList(list);
        target.Draw(list);
    }
}

// The first draw: every text piece and sprite size step is rasterised (a screenshot of a
// fresh headless run).
void BM_GalleryFirstDraw(benchmark::State& state) {
    Runtime runtime(gallery::RuntimeOptions());
    gallery::Load(runtime, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DrawList list;
    UiSystem::Of(runtime).BuildDrawList(list);
    for (auto _ : state) {
        OffscreenTarget target(list.width, list.height);
        target.Draw(list);
    }
}

}  // namespace

BENCHMARK(BM_GalleryFrameUpdate)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GalleryBuildDrawList)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GalleryDrawSoftware)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryFirstDraw)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
