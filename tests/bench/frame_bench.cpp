/*
 * Times whole runtime frames over a scene that is filled once before the loop, so creating objects
 * and tweens is not measured. Each frame advances the Spinner components and the tweens, which
 * write into a local array through captured pointers.
 */
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace {

class Spinner : public engine::Behaviour {
    REFLECT_DERIVED(Spinner, engine::Behaviour)
  public:
    float angle = 0;
    void Update() override { angle += static_cast<float>(engine::Time::deltaTime()); }
};

// One frame of a world with 1,000 updating behaviours and 100 running tweens.
void BM_FrameWithBehavioursAndTweens(benchmark::State& state) {
    engine::Runtime runtime({.seed = 1, .echoLog = false});
    // Sized up front and never resized, because the tween lambdas keep pointers to its elements.
    std::vector<float> values(100, 0.0f);
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    auto* owner = engine::GameObject::Create("tweens");
    for (int i = 0; i < 100; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Endless loops keep the tweens running however many frames the benchmark takes.
        runtime.tweens()
            .To(
                owner, owner->aliveToken(), [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) runtime.Frame(1.0 / 60);
    state.counters["behaviours"] = 1000;
    state.counters["tweens"] = static_cast<double>(runtime.tweens().activeCount());
}
BENCHMARK(BM_FrameWithBehavioursAndTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
