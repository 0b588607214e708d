// A frame with the tween load of a busy board: 200 running tweens among 2,000 components, and the
// tween phase alone. Counts heap allocations in the steady frames, which should be none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BoardTweens.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"

namespace {

// A component with a small per-frame step, standing for the board's units and presenters.
class Spinner final : public engine::Component {
protected:
    void OnUpdate() override { _angle += 1.0f; }

private:
    float _angle = 0.0f;
};

// 2,000 components on 200 objects; every object carries one of the game's tween kinds.
void Populate(engine::Engine& engine, engine::TweenManager& tweens) {
    tweens.Reserve(256);
    for (int i = 0; i < 200; ++i) {
        engine::GameObject* object = engine.GetScene().CreateGameObject("unit" + std::to_string(i));
        for (int c = 0; c < 9; ++c) {
            object->AddComponent<Spinner>();
        }
        engine::Transform& t = object->GetTransform();
        bench::StartBoardTween(tweens, t, i);
    }
}

void BM_FrameWith200Tweens(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine::TweenManager::Of(engine);
    Populate(engine, tweens);
    for (int i = 0; i < 120; ++i) {
        engine.Step(1.0f / 60.0f);  // warm-up: start steps, pools
    }
    long before = bench::allocations.load();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_FrameWith200Tweens)->Unit(benchmark::kMicrosecond);

void BM_TweenPhase200(benchmark::State& state) {
    engine::Engine engine;
    engine::TweenManager& tweens = engine::TweenManager::Of(engine);
    Populate(engine, tweens);
    engine.Step(1.0f / 60.0f);
    long before = bench::allocations.load();
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenPhase200)->Unit(benchmark::kMicrosecond);

}  // namespace
