/*
 * Times TweenManager::Update alone, with no runtime or scene around it. The tweens are set up once
 * with mixed durations, loop types and eases, then each iteration advances them all by the same
 * step.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/tween/tween.h"

namespace {

// A screen's worth of running animations: 100 float tweens that loop forever, advanced one
// 60 Hz frame per iteration.
void BM_TweenManagerUpdate100(benchmark::State& state) {
    constexpr int kTweens = 100;
    engine::TweenManager tweens;
    auto alive = std::make_shared<int>(0);
    std::array<float, kTweens> values{};
    for (int i = 0; i < kTweens; ++i) {
        float* value = &values[i];
        // Durations run from 0.5 to 1.49, so loops end on different frames; i = 99 gets 1.49,
        // Restart and ease value 3.
        tweens
            .To(
                value, alive, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                0.5f + 0.01f * static_cast<float>(i))
            ->SetLoops(-1, i % 2 == 0 ? engine::LoopType::Yoyo : engine::LoopType::Restart)
            .SetEase(static_cast<engine::Ease>(i % 8))
            .OnStep([] {});
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(tweens.activeCount());
}
BENCHMARK(BM_TweenManagerUpdate100);

}  // namespace
