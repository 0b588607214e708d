// Crowd steps of 30 melee fighters (15 a side, soldiers and a few vehicles) chasing each other across
// the battlefield, each re-aimed at its moving target every frame as the fighters do, and of the
// battle's own mix of resting ranged fighters and walking melee.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavWorld.h"

namespace {

constexpr float GroundY = 3.0f;

// A flat 40 x 60 field, the size of the battlefield; false (and the benchmark skipped) if it did not bake.
bool BakeField(engine::NavWorld& world, benchmark::State& state) {
    engine::NavMeshGeometry ground;
    ground.AddQuad(glm::vec3(0.0f, GroundY, 0.0f), glm::vec2(40.0f, 60.0f));
    if (!world.Bake(ground)) {
        state.SkipWithError("bake failed");
        return false;
    }
    return true;
}

void CrowdUpdate(benchmark::State& state) {
    engine::Engine engine;
    engine::NavWorld& world = engine::NavWorld::Of(engine);
    if (!BakeField(world, state)) {
        return;
    }
    std::vector<engine::NavAgent*> agents;
    for (int side = 0; side < 2; ++side) {
        for (int cell = 0; cell < 15; ++cell) {
            const float x = -7.0f + 3.5f * static_cast<float>(cell % 5);
            const float z =
                (side == 0 ? -15.0f : 15.0f) + 3.5f * static_cast<float>(cell / 5) * (side == 0 ? -1 : 1);
            engine::GameObject* object = engine.GetScene().CreateGameObject("Fighter");
            object->GetTransform().SetPosition({x, GroundY, z});
            auto* agent = object->AddComponent<engine::NavAgent>();
            agent->SetRadius(cell % 5 == 2 ? 1.2f : 0.3f);
            agent->SetSpeed(3.0f + 0.2f * static_cast<float>(cell % 5));
            agent->SetStoppingDistance(1.5f);
            agents.push_back(agent);
        }
    }
    const float dt = 1.0f / 60.0f;
    std::size_t frame = 0;
    for (auto _ : state) {
        // Targets: the mirrored fighter of the other side; restart the fight before
        // they meet, so nearly every measured step has them walking.
        if (++frame % 180 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const float x = -7.0f + 3.5f * static_cast<float>(i % 5);
                const float z = i < 15 ? -15.0f : 15.0f;
                agents[i]->Warp({x, GroundY, z});
            }
            state.ResumeTiming();
        }
        for (std::size_t i = 0; i < agents.size(); ++i) {
            agents[i]->SetDestination(agents[(i + 15) % agents.size()]->GetTransform().Position());
        }
        world.Update(dt);
    }
    state.counters["agents"] = static_cast<double>(world.CrowdAgentCount());
}
BENCHMARK(CrowdUpdate)->Unit(benchmark::kMicrosecond);

// The battle's own shape: on each side ten ranged fighters stand in their cells and never walk,
// while five melee fighters walk through them to the other side's melee. Most of the crowd rests;
// the step is the walkers' and whatever stands near them.
void CrowdUpdateAmongResting(benchmark::State& state) {
    engine::Engine engine;
    engine::NavWorld& world = engine::NavWorld::Of(engine);
    if (!BakeField(world, state)) {
        return;
    }
    auto cell = [](int side, int index) {
        const float x = -7.0f + 3.5f * static_cast<float>(index % 5);
        const float z =
            (side == 0 ? -8.0f : 8.0f) + 3.5f * static_cast<float>(index / 5) * (side == 0 ? -1 : 1);
        return glm::vec3(x, GroundY, z);
    };
    std::vector<engine::NavAgent*> walkers;
    for (int side = 0; side < 2; ++side) {
        for (int index = 0; index < 15; ++index) {
            engine::GameObject* object = engine.GetScene().CreateGameObject("Fighter");
            object->GetTransform().SetPosition(cell(side, index));
            auto* agent = object->AddComponent<engine::NavAgent>();
            agent->SetRadius(0.3f);
            if (index >= 10) {  // the back row walks
                agent->SetSpeed(3.0f + 0.3f * static_cast<float>(index % 5));
                agent->SetStoppingDistance(1.5f);
                agent->SetObstacleAvoidance(engine::NavAvoidance::Low);
                walkers.push_back(agent);
            } else {
                agent->SetObstacleAvoidance(engine::NavAvoidance::None);
            }
        }
    }
    const float dt = 1.0f / 60.0f;
    const std::size_t half = walkers.size() / 2;
    std::size_t frame = 0;
    for (auto _ : state) {
        // Restart the walk before the lines meet and settle, so nearly every step has them walking.
        if (++frame % 240 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                walkers[i]->Warp(cell(i < half ? 0 : 1, 10 + static_cast<int>(i % half)));
            }
            state.ResumeTiming();
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->SetDestination(walkers[(i + half) % walkers.size()]->GetTransform().Position());
        }
        world.Update(dt);
    }
    state.counters["agents"] = static_cast<double>(world.CrowdAgentCount());
}
BENCHMARK(CrowdUpdateAmongResting)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

engine::NavMeshGeometry Battlefield() {
    engine::NavMeshGeometry ground;
    ground.AddQuad(glm::vec3(0.0f, GroundY, 0.0f), glm::vec2(40.0f, 60.0f));
    for (int i = 0; i < 4; ++i) {
        ground.AddBox({glm::vec3(-12.0f + 8.0f * static_cast<float>(i), GroundY + 1.0f, 0.0f),
                       glm::vec3(2.0f), engine::Euler(0.0f, 30.0f * static_cast<float>(i), 0.0f)});
    }
    return ground;
}

// One Recast bake of the battlefield's ground with a few crates cut out: what the first level load of
// a run pays when no kept mesh matches. Reloads of the same level reuse the mesh they baked, and the
// desktop keeps it between runs (LoadKeptBattlefield).
void BakeBattlefield(benchmark::State& state) {
    engine::Engine engine;
    engine::NavWorld& world = engine::NavWorld::Of(engine);
    const engine::NavMeshGeometry ground = Battlefield();
    for (auto _ : state) {
        if (!world.Bake(ground)) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    state.counters["polygons"] = world.PolygonCount();
}
BENCHMARK(BakeBattlefield)->Unit(benchmark::kMillisecond);

// The same battlefield's mesh read back from the file a previous run kept, instead of a bake.
void LoadKeptBattlefield(benchmark::State& state) {
    engine::Engine engine;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("mergefront-navmesh-" + std::to_string(::getpid()));
    engine::NavMeshCache& cache = engine.AddService(std::make_unique<engine::NavMeshCache>(file));
    engine::NavWorld& world = engine::NavWorld::Of(engine);
    const engine::NavMeshGeometry ground = Battlefield();
    world.Bake(ground);  // bakes once and keeps the mesh
    int bakes = 0;
    for (auto _ : state) {
        engine::NavWorld fresh(engine);  // a new run's navigation: nothing reused in memory
        if (!fresh.Bake(ground)) {
            state.SkipWithError("the kept mesh did not load");
            break;
        }
        bakes += fresh.RecastBakeCount();
    }
    state.counters["recast_bakes"] = bakes;
    std::error_code ignored;
    std::filesystem::remove(cache.File(), ignored);
}
BENCHMARK(LoadKeptBattlefield)->Unit(benchmark::kMillisecond);

}  // namespace
