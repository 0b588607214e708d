// A ray cast as the board's pick-up and the drone's tap make it: from the camera through a screen point
// into a battlefield of 60 colliders (two grids of unit boxes and spheres under scaled, turned grid
// roots, the player's cell boxes, the ground, scenery). Target: under 5 microseconds per cast.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

namespace {

// Sets up a field of colliders and a camera, projects a world point to the screen once, then times
// turning that pixel back into a ray and casting it. The engine owns the scene that Populate
// fills, and the camera pointer refers into that scene, so both are kept together and the pointer
// is null until Populate has run. The collider total is checked before timing, because the result
// only means something for a field of the expected size.
struct Battlefield {
    engine::Engine engine;
    engine::Camera* camera = nullptr;
};

void Populate(Battlefield& field) {
    engine::Scene& scene = field.engine.GetScene();
    engine::GameObject* ground = scene.CreateGameObject("ground");
    ground->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 120.0f));

    int colliders = 1;
    for (int side = 0; side < 2; ++side) {
        engine::GameObject* grid = scene.CreateGameObject(side == 0 ? "player grid" : "enemy grid");
        // The enemy grid is turned by 180 degrees, so its rows run towards the player: z is 8,
        // 5.25 and 2.5 against -8, -5.25 and -2.5 on the player's side.
        grid->GetTransform().SetPosition({0.0f, 0.0f, side == 0 ? -8.0f : 8.0f});
        grid->GetTransform().SetLocalScale({1.1f, 1.0f, 1.1f});
        grid->GetTransform().SetRotation(engine::Euler(0.0f, side == 0 ? 0.0f : 180.0f, 0.0f));
        for (int cell = 0; cell < 15; ++cell) {
            // Five columns centred on x = 0 and three rows, in grid units before the 1.1 scale.
            // Cell 8 gives column 3 and row 1, so (2.5, 0, 2.5).
            const glm::vec3 at(static_cast<float>(cell % 5 - 2) * 2.5f, 0.0f,
                               static_cast<float>(cell / 5) * 2.5f);
            engine::GameObject* sell =
                scene.CreateGameObject("cell" + std::to_string(cell), &grid->GetTransform());
            sell->GetTransform().SetLocalPosition(at);
            if (side == 0) {
                sell->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(2.0f, 0.1f, 2.0f));
                ++colliders;
            }
            engine::GameObject* unit =
                scene.CreateGameObject("unit" + std::to_string(cell), &sell->GetTransform());
            unit->GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
            unit->GetTransform().SetLocalRotation(
                engine::Euler(0.0f, 15.0f * static_cast<float>(cell), 0.0f));
            // Cells 3, 7 and 11 of each grid get spheres and the other twelve get boxes, so a cast
            // meets both shapes.
            if (cell % 4 == 3) {
                unit->AddComponent<engine::SphereCollider>(glm::vec3(0.0f, 0.4f, 0.0f), 0.6f);
            } else {
                unit->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, 0.5f, 0.0f),
                                                        glm::vec3(0.8f, 1.2f, 0.8f));
            }
            ++colliders;
        }
    }
    // Pad to 60 with scenery.
    for (int i = 0; colliders < 60; ++i, ++colliders) {
        // The ground, 15 cell boxes and 30 units make 46, which leaves 14 rocks, in a row from x =
        // -25 to 105.
        engine::GameObject* rock = scene.CreateGameObject("rock" + std::to_string(i));
        rock->GetTransform().SetPosition({-25.0f + static_cast<float>(i) * 10.0f, 0.5f, 30.0f});
        rock->AddComponent<engine::SphereCollider>();
    }

    engine::GameObject* eye = scene.CreateGameObject("camera");
    // The direction is the negated position, so the camera looks straight at the world origin.
    eye->GetTransform().SetPositionAndRotation({0.0f, 28.12f, -21.22f},
                                               engine::LookRotation(glm::vec3(0.0f, -28.12f, 21.22f)));
    field.camera = eye->AddComponent<engine::Camera>();
    field.camera->SetPixelSize({1080, 1920});
    field.camera->SetMain(true);
}

void BM_RaycastFromScreen(benchmark::State& state, glm::vec3 target) {
    Battlefield field;
    Populate(field);
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Of(field.engine);
    if (world.Colliders().size() != 60) {
        state.SkipWithError("expected 60 colliders");
        return;
    }
    // Projected outside the timed loop; the conversion to vec2 keeps only the pixel position.
    const glm::vec2 pointer(field.camera->WorldToScreenPoint(target));
    for (auto _ : state) {
        const auto hit = world.Raycast(field.camera->ScreenPointToRay(pointer));
        benchmark::DoNotOptimize(hit);
    }
}

// A tap on a player's unit (the board pick-up), and one into the sky that hits nothing.
BENCHMARK_CAPTURE(BM_RaycastFromScreen, OnAUnit, glm::vec3(2.75f, 1.2f, -5.25f))
    ->Unit(benchmark::kMicrosecond);
// The line from the camera at height 28.12 to this point at height 40 climbs all the way, so it
// passes above the whole field.
BENCHMARK_CAPTURE(BM_RaycastFromScreen, IntoTheSky, glm::vec3(0.0f, 40.0f, 200.0f))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
