// One headless frame: 2,000 updating components and 500 live routines (waiting a frame, waiting game
// seconds, waiting on a condition), alone and with 200 running tweens on top. Counts heap allocations
// in steady frames.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

// Builds a scene full of Unit components, steps the engine at a fixed 1/60 s and reports
// allocations per frame beside the live counts. Populate has to run before AddTweens, which hangs
// its tweens on the root objects already in the scene. Inside a Unit the update hooks and the
// coroutine loops change one shared counter, and Watch also waits on it, so the amounts added
// decide how often its condition holds.
class Unit final : public engine::Component {
public:
    int ticks = 0;

    engine::Routine Blink() {
        while (true) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
    engine::Routine Reload() {
        while (true) {
            // At the 1/60 s step this wait spans about 15 frames, so Reload sleeps through most
            // frames while Blink wakes in each one.
            co_await engine::WaitSeconds(0.25f);
            ++ticks;
        }
    }
    engine::Routine Watch() {
        while (true) {
            // The two hooks add 3 a frame, which shares no factor with 7, so the count keeps
            // landing on multiples of 7. After a match at 7 the increment gives 8, and the next
            // frames give 11 and then 14, a match again.
            co_await engine::WaitUntil([this] { return ticks % 7 == 0; });
            ++ticks;
            co_await engine::NextFrame();
        }
    }

protected:
    void OnUpdate() override { ++ticks; }
    void OnLateUpdate() override { ticks += 2; }
};

void Populate(engine::Engine& engine) {
    int routines = 0;
    for (int i = 0; i < 250; ++i) {
        engine::GameObject* object = engine.GetScene().CreateGameObject("unit" + std::to_string(i));
        for (int c = 0; c < 8; ++c) {
            Unit* unit = object->AddComponent<Unit>();
            // The first two units of each of the 250 objects get one routine each, 500 in total,
            // split 167, 167 and 166 by the modulo.
            if (routines < 500 && c < 2) {
                switch (routines % 3) {
                    case 0:
                        unit->StartRoutine(unit->Blink());
                        break;
                    case 1:
                        unit->StartRoutine(unit->Reload());
                        break;
                    default:
                        unit->StartRoutine(unit->Watch());
                        break;
                }
                ++routines;
            }
        }
    }
}

// One tween of the board's kinds on each of the first 200 objects.
void AddTweens(engine::Engine& engine) {
    engine::TweenManager& tweens = engine::TweenManager::Of(engine);
    tweens.Reserve(256);
    const auto& roots = engine.GetScene().Roots();
    for (int i = 0; i < 200 && i < static_cast<int>(roots.size()); ++i) {
        engine::Transform& t = *roots[static_cast<std::size_t>(i)];
        bench::StartBoardTween(tweens, t, i);
    }
}

void BM_CoreFrame(benchmark::State& state) {
    engine::Engine engine;
    Populate(engine);
    if (state.range(0) != 0) {
        AddTweens(engine);
    }
    for (int i = 0; i < 120; ++i) {  // warm-up: starts run, lists reach their size
        engine.Step(1.0f / 60.0f);
    }
    // Read after the warm-up, so allocations from building the scene stay out of the difference.
    const long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    state.counters["components"] = static_cast<double>(engine.GetScene().ComponentCount());
    state.counters["routines"] = static_cast<double>(engine.GetRoutines().ActiveCount());
    // A null service means there are no tweens to report, and the counter is left out.
    if (auto* tweens = engine.GetService<engine::TweenManager>()) {
        state.counters["tweens"] = static_cast<double>(tweens->ActiveCount());
    }
}
// Argument: 0 = components and routines, 1 = with the 200 tweens.
BENCHMARK(BM_CoreFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
