// One headless frame of the core alone: 2,000 updating components and 500 live routines (waiting a
// frame, waiting game seconds, waiting on a condition). Counts heap allocations in steady frames.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

// The counting operator new below pairs malloc with free, which g++ cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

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
            co_await engine::WaitSeconds(0.25f);
            ++ticks;
        }
    }
    engine::Routine Watch() {
        while (true) {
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

void BM_CoreFrame(benchmark::State& state) {
    engine::Engine engine;
    Populate(engine);
    for (int i = 0; i < 120; ++i) {  // warm-up: starts run, lists reach their size
        engine.Step(1.0f / 60.0f);
    }
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    state.counters["components"] = static_cast<double>(engine.GetScene().ComponentCount());
    state.counters["routines"] = static_cast<double>(engine.GetRoutines().ActiveCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
