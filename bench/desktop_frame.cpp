// Desktop frames under the real GL backend (run it under Xvfb with Mesa's software GL, as CI does):
//  - RenderOnlyBattleScene: drawing alone, no game logic. A static scene at 540x960 as heavy as the
//    heaviest battle looks: 30 top-stage units from the shipped models on both grids, each with its
//    health bar, 24 projectiles with trails, 8 hit bursts and the battle HUD on the canvas; the frame
//    is timed through to the finished picture (glFinish) and reports its draw calls;
//  - RealSceneMidBattleFrame: the real scene "Main" mid-battle at 540x960, game logic and drawing: a
//    returning player's full grid (bought through the units provider, both lines) against a full enemy
//    grid of the last stages, started by the lobby's button and fighting with the game's own units,
//    health bars, projectiles, effects and HUD; the game steps 1/60 s a frame, as on a 60 Hz display,
//    so every run draws the same frames;
//  - ColdStartToFirstGameFrame: the real start of the game. The mergefront program is launched as a
//    new process (dynamic loading, window, GL context, renderer, content, save, the bootstrap scene,
//    then "Main") and timed from the launch until it reports the first presented frame that shows the
//    game. Each launch plays on the same save folder, as a player's do.
// Without a display they skip with a message.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench/LaunchTimer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Runner.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ContentLoader.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"
#include "game/content/UnitsData.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainSceneLayout.h"
#include "game/units/PartMesh.h"

namespace {

std::unique_ptr<engine::DesktopPlatform> OpenWindow(std::string& reason) {
    engine::DesktopSettings settings;
    settings.hidden = true;
    settings.vsync = false;  // time the work, not the display's refresh
    return engine::DesktopPlatform::Open(settings, &reason);
}

// The model's intact parts as renderers under one root, as a unit on the board carries them.
void PlaceModel(engine::Scene& scene, engine::RenderAssets& assets, const game::UnitModel& model,
                glm::vec3 at, float yaw) {
    engine::GameObject* root = scene.CreateGameObject(model.name);
    root->GetTransform().SetPositionAndRotation(at, engine::Euler(0.0f, yaw, 0.0f));
    std::vector<engine::Transform*> placed(model.parts.size(), nullptr);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const game::ModelPart& part = model.parts[i];
        engine::Transform* parent =
            part.parent >= 0 ? placed[static_cast<std::size_t>(part.parent)] : &root->GetTransform();
        engine::GameObject* object = scene.CreateGameObject(part.name, parent);
        object->GetTransform().SetLocalPosition(part.position);
        object->GetTransform().SetLocalRotation(engine::Euler(part.rotation));
        placed[i] = &object->GetTransform();
        if (part.group == game::ModelPart::Group::Wreck || part.group == game::ModelPart::Group::Battle) {
            object->SetActive(false);
        }
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(game::PartMesh(part, assets));
        renderer->SetColor(glm::vec4(part.color, 1.0f));
    }
}

engine::Image* HudImage(engine::Scene& scene, engine::Transform* parent, glm::vec2 at, glm::vec2 size,
                        glm::vec4 color) {
    engine::GameObject* object = scene.CreateGameObject("Hud", parent);
    auto& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

void BuildHeaviestBattle(engine::Engine& engine, const game::GameContent& content) {
    engine::Scene& scene = engine.GetScene();
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    engine::GameObject* eye = scene.CreateGameObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetFieldOfView(60.0f);
    eye->GetTransform().SetPositionAndRotation({0.0f, 26.0f, -20.0f}, engine::Euler(52.0f, 0.0f, 0.0f));

    // Ground and the two grids of cells.
    engine::GameObject* ground = scene.CreateGameObject("Ground");
    ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    groundRenderer->SetMesh(assets.BoxMesh({60.0f, 1.0f, 80.0f}));
    groundRenderer->SetColor({0.45f, 0.62f, 0.32f, 1.0f});
    engine::Sprite cellSprite;
    cellSprite.name = "activeSell";
    cellSprite.size = {300.0f, 300.0f};
    engine::SpriteLayer frame;
    frame.shape = engine::SpriteLayer::Shape::RoundedRect;
    frame.cornerRadius = 0.15f;
    frame.color = {1.0f, 1.0f, 1.0f, 0.8f};
    frame.lineWidth = 0.08f;
    cellSprite.recipe.push_back(frame);
    const auto cell = assets.RegisterSprite(cellSprite);

    // The strongest kinds: the last stages of each line.
    std::vector<const game::Unit*> strongest;
    for (const game::Unit* unit : content.Units().units) {
        if (unit->nextStage == nullptr && unit->modelTemplate != nullptr) {
            strongest.push_back(unit);
        }
    }
    int placedUnits = 0;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 15; ++i) {
            const glm::vec3 at(
                (static_cast<float>(i % 5) - 2.0f) * 3.5f, 0.0f,
                (side == 0 ? -4.0f : 8.0f) + static_cast<float>(i / 5) * 3.5f * (side == 0 ? -1.0f : 1.0f));
            engine::GameObject* cellObject = scene.CreateGameObject("Sell");
            cellObject->GetTransform().SetPositionAndRotation(at + glm::vec3(0.0f, 0.02f, 0.0f),
                                                              engine::Euler(90.0f, 0.0f, 0.0f));
            auto* cellRenderer = cellObject->AddComponent<engine::SpriteRenderer>();
            cellRenderer->SetSprite(cell);
            cellRenderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
            cellRenderer->SetSize({3.2f, 3.2f});
            if (strongest.empty()) {
                continue;
            }
            const game::Unit* unit = strongest[static_cast<std::size_t>(placedUnits++) % strongest.size()];
            PlaceModel(scene, assets, *unit->modelTemplate, at, side == 0 ? 0.0f : 180.0f);
            // Health bar: a dark back and the coloured fill, facing the camera.
            for (int layer = 0; layer < 2; ++layer) {
                engine::GameObject* bar = scene.CreateGameObject("StatusBar");
                bar->GetTransform().SetPositionAndRotation(
                    at + glm::vec3(layer == 0 ? 0.0f : -0.3f, unit->uiOffset, 0.0f),
                    engine::Euler(52.0f, 0.0f, 0.0f));
                auto* barRenderer = bar->AddComponent<engine::SpriteRenderer>();
                barRenderer->SetSprite(cell);
                barRenderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
                barRenderer->SetSize(layer == 0 ? glm::vec2(2.0f, 0.3f) : glm::vec2(1.4f, 0.22f));
                barRenderer->SetColor(layer == 0
                                          ? glm::vec4(0.1f, 0.1f, 0.1f, 0.8f)
                                          : (side == 0 ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 0, 0, 1)));
                barRenderer->SetSortingOrder(layer);
            }
        }
    }
    // Projectiles in flight with their trails.
    for (int i = 0; i < 24; ++i) {
        engine::GameObject* shot = scene.CreateGameObject("Arrow");
        const glm::vec3 from((static_cast<float>(i % 6) - 2.5f) * 3.0f, 1.5f + static_cast<float>(i % 3),
                             static_cast<float>(i / 6) * 2.0f);
        shot->GetTransform().SetPosition(from);
        auto* body = shot->AddComponent<engine::MeshRenderer>();
        body->SetMesh(assets.SphereMesh(0.15f));
        body->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
        shot->AddComponent<engine::TrailRenderer>()->SetWidth(0.25f);
    }
    // Hit bursts.
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* burst = scene.CreateGameObject("Hit");
        burst->GetTransform().SetPosition({(static_cast<float>(i) - 3.5f) * 2.5f, 1.0f, 2.0f});
        auto* particles = burst->AddComponent<engine::ParticleSystem>();
        engine::ParticleSettings settings;
        settings.looping = true;
        settings.burstCount = 30;
        settings.rateOverTime = 30.0f;
        settings.startSize = 0.5f;
        settings.startSpeed = 3.0f;
        settings.startColor = {1.0f, 0.6f, 0.2f, 1.0f};
        settings.spreadAngle = 180.0f;
        particles->SetSettings(settings);
        particles->Play();
    }
    // The battle HUD: armies' health bar, balance and level labels, drone charge.
    engine::GameObject* canvasObject = scene.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    engine::Transform* canvas = &canvasObject->GetTransform();
    HudImage(scene, canvas, {90.0f, 1760.0f}, {900.0f, 60.0f}, {0.1f, 0.1f, 0.1f, 0.7f});
    auto* hp = HudImage(scene, canvas, {95.0f, 1765.0f}, {890.0f, 50.0f}, {0.2f, 0.8f, 0.3f, 1.0f});
    hp->SetImageType(engine::Image::Type::Filled);
    hp->SetFillAmount(0.6f);
    auto* drone = HudImage(scene, canvas, {840.0f, 120.0f}, {200.0f, 200.0f}, {1.0f, 0.8f, 0.2f, 1.0f});
    drone->SetImageType(engine::Image::Type::Filled);
    drone->SetFillMethod(engine::Image::FillMethod::Radial360);
    drone->SetFillAmount(0.7f);
    for (const char* text : {"12.5K", "Level 45"}) {
        auto* label =
            HudImage(scene, canvas, {text[0] == '1' ? 60.0f : 700.0f, 1840.0f}, {320.0f, 70.0f}, {0, 0, 0, 0})
                ->GetGameObject()
                .AddComponent<engine::Label>();
        label->SetText(text);
        label->SetFontSize(56.0f);
    }
}

void RenderOnlyBattleScene(benchmark::State& state) {
    std::string reason;
    auto platform = OpenWindow(reason);
    if (platform == nullptr) {
        static std::string error;
        error = reason + ": run under xvfb-run";
        state.SkipWithError(error.c_str());
        return;
    }
    auto loaded = game::LoadContent(MF_ASSETS_DIR);
    if (!loaded.Ok()) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    engine::EngineSettings settings;
    settings.screenSize = platform->ScreenSize();
    engine::Engine engine(settings);
    engine::GlRenderer renderer(engine);
    engine::Runner runner(engine, *platform);
    BuildHeaviestBattle(engine, *loaded.content);
    runner.RunFrames(30);  // trails and bursts fill up
    glFinish();
    for (auto _ : state) {
        runner.RunFrame();
        glFinish();
    }
    if (const char* folder = std::getenv("MF_SCREENSHOT_DIR"); folder != nullptr) {
        renderer.RequestCapture();
        runner.RunFrame();
        if (auto frame = renderer.TakeCapture()) {
            frame->WritePng(std::string(folder) + "/heaviest_battle.png");
        }
    }
    const engine::GlFrameStats& stats = renderer.LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["mesh_instances"] = stats.meshInstances;
    state.counters["width"] = platform->ScreenSize().x;
    state.counters["height"] = platform->ScreenSize().y;
}
BENCHMARK(RenderOnlyBattleScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void RealSceneMidBattleFrame(benchmark::State& state) {
    std::string reason;
    auto platform = OpenWindow(reason);
    if (platform == nullptr) {
        static std::string error;
        error = reason + ": run under xvfb-run";
        state.SkipWithError(error.c_str());
        return;
    }
    auto loaded = game::LoadContent(MF_ASSETS_DIR);
    const game::MainSceneLayoutResult layout =
        game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    if (!loaded.Ok() || !layout.Ok()) {
        static std::string error;
        error = loaded.Ok() ? layout.error : loaded.error;
        state.SkipWithError(error.c_str());
        return;
    }
    engine::MemoryPreferenceStore store;
    game::User::SetStore(&store);
    {
        engine::EngineSettings settings;
        settings.screenSize = platform->ScreenSize();
        engine::Engine engine(settings);
        engine::GlRenderer renderer(engine);
        engine::Runner runner(engine, *platform);
        // A returning player's battle: no tutorial backdrop laid over it.
        game::User::SetTutorStage(game::User::TutorFinished);
        game::GameScenes::Register(engine, *loaded.content, *layout.layout);
        runner.RunFrames(3);
        engine::Scene& scene = engine.GetScene();
        auto* provider = scene.FindObjectsOfType<game::UnitsProvider>().front();
        auto* battle = scene.FindObjectsOfType<game::BattleManager>().front();
        battle->RemoveAllUnits();
        for (int cell = 0; cell < 15; ++cell) {
            game::User::Remove(cell);  // the starting unit's saved place
        }
        for (int i = 0; i < 15; ++i) {
            provider->BuyUnit(i % 2 == 0 ? game::AttackType::Range : game::AttackType::Melee, 0.0f, false,
                              -1);
        }
        std::vector<const game::Unit*> strongest;
        for (const game::Unit* unit : loaded.content->Units().units) {
            if (unit->nextStage == nullptr && unit->modelTemplate != nullptr &&
                unit->attackType != game::AttackType::None) {
                strongest.push_back(unit);
            }
        }
        for (int i = 0; i < 15 && !strongest.empty(); ++i) {
            battle->CreateEnemyByName(strongest[static_cast<std::size_t>(i) % strongest.size()]->name);
        }
        // Stepped as a 60 Hz display paces the game, whatever a frame costs, so every run (and every
        // build compared) draws the very same frames.
        auto step = [&engine, &platform] {
            engine.Step(1.0f / 60.0f);
            platform->Present();
        };
        for (int i = 0; i < 5000; ++i) {
            step();
            const auto units = scene.FindObjectsOfType<game::BattleUnit>();
            if (std::none_of(units.begin(), units.end(),
                             [](const game::BattleUnit* unit) { return unit->IsFly(); })) {
                break;
            }
        }
        // Started by the lobby's own button, which also puts the lobby away and shows the battle bar.
        for (engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
            if (button->GetGameObject().Name() == "StartButton") {
                button->Click();
            }
        }
        if (!battle->IsBattleProcess()) {
            state.SkipWithError("the battle did not start");  // and the timed loop does not run
        }
        for (int i = 0; i < 20; ++i) {
            step();  // the armies close in and the first shots fly
        }
        glFinish();
        for (auto _ : state) {
            step();
            glFinish();
        }
        if (const char* folder = std::getenv("MF_SCREENSHOT_DIR"); folder != nullptr) {
            renderer.RequestCapture();
            step();
            if (auto frame = renderer.TakeCapture()) {
                frame->WritePng(std::string(folder) + "/real_battle.png");
            }
        }
        int fighters = 0;
        for (const game::BattleUnit* unit : scene.FindObjectsOfType<game::BattleUnit>()) {
            fighters += unit->IsAllive() ? 1 : 0;
        }
        const engine::GlFrameStats& stats = renderer.LastFrameStats();
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["mesh_instances"] = stats.meshInstances;
        state.counters["fighters_alive"] = fighters;
    }
    game::User::SetStore(nullptr);
}
// A fixed count of frames, so the timed ones stay inside the battle: the first fighters fall about half
// a second after the start and the player's army is gone after about 1.75 s (105 frames).
BENCHMARK(RealSceneMidBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(80);

// Launches the game for two frames and returns the seconds from the launch to its report that the
// game shows, or a negative value (with the reason) when it did not get there.
double LaunchToFirstGameFrame(const std::string& profile, std::string& reason) {
    return bench::LaunchUntil({MF_GAME_PROGRAM, "--frames", "2", "--max-fps", "0", "--profile", profile},
                              environ, "the game shows", reason);
}

void ColdStartToFirstGameFrame(benchmark::State& state) {
    std::string reason;
    if (OpenWindow(reason) == nullptr) {
        static std::string error;
        error = reason + ": run under xvfb-run";
        state.SkipWithError(error.c_str());
        return;
    }
    char folder[] = "/tmp/mergefront-cold-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary save folder");
        return;
    }
    // The first launch writes the fresh save (and warms the file cache); the timed ones play on it.
    LaunchToFirstGameFrame(folder, reason);
    std::vector<double> launches;
    for (auto _ : state) {
        const double seconds = LaunchToFirstGameFrame(folder, reason);
        if (seconds < 0.0) {
            static std::string error;
            error = reason;
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
        launches.push_back(seconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!launches.empty()) {
        std::sort(launches.begin(), launches.end());
        state.counters["median_ms"] = launches[launches.size() / 2] * 1e3;
        state.counters["worst_ms"] = launches.back() * 1e3;
    }
}
BENCHMARK(ColdStartToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}  // namespace
