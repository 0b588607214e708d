// The heaviest battle the game can show: 15 against 15 on the expanded grids, ten ranged fighters a
// side firing (straight and arc shots, many launch points) and five melee fighters a side walking
// through the crowd. One frame of it, and whole battles simulated headless.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/anim/AnimationLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Runner.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/board/UnitsProvider.h"
#include "game/content/ContentLoader.h"
#include "game/content/GameContent.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"

namespace {

// Ranged kinds on the front cells, melee kinds on the back row, for both sides.
const char* const Army[15] = {"SKYFALL",  "TEMPEST", "LONGBOW", "THUMPER", "HORNET",   //
                              "RATTLER",  "HAWKEYE", "TEMPEST", "SKYFALL", "RATTLER",  //
                              "COLOSSUS", "MAMMOTH", "BOOMER",  "CLEAVER", "RHINO"};

class Battlefield {
public:
    Battlefield() {
        _content = game::LoadContent(MF_ASSETS_DIR);
        _layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        game::User::SetStore(&_store);
        _engine = std::make_unique<engine::Engine>();
        auto animations = engine::LoadAnimationLibrary(std::string(MF_ASSETS_DIR) + "/anim");
        _engine->AddService(std::move(animations.library));
        _runner = std::make_unique<engine::Runner>(*_engine, _platform);
        game::GameScenes::Register(*_engine, *_content.content, *_layout.layout, false);
    }
    ~Battlefield() {
        _runner.reset();
        _engine.reset();
        game::User::SetStore(nullptr);
    }

    bool Ok() const { return _content.Ok() && _layout.Ok(); }

    // Loads the level afresh with both armies and starts the battle.
    void Start() {
        game::User::SetExpandGrid(true);
        game::User::SetIsFirstSetup(true);
        _engine->GetSceneManager().LoadScene(game::MainScene::Name);
        _runner->RunFrames(2);
        _battle = _engine->GetScene().FindObjectOfType<game::BattleManager>();
        game::BattleManager& battle = *_battle;
        battle.RemoveAllUnits();
        for (int cell = 0; cell < 15; ++cell) {
            game::User::Remove(cell);
        }
        auto* provider = _engine->GetScene().FindObjectOfType<game::UnitsProvider>();
        for (const char* name : Army) {
            provider->SetupFreeUnit(*_content.content->FindUnit(name));
            battle.CreateEnemyByName(name);
        }
        _runner->RunFrames(1);
        battle.StartBattle();
    }

    bool Ended() const { return _battle->isBattleEnded; }
    void Frame() { _runner->RunFrame(); }
    double GameTime() const { return _engine->GetTime().PreciseGameTime(); }

private:
    game::ContentLoadResult _content;
    game::MainSceneLayoutResult _layout;
    engine::MemoryPreferenceStore _store;
    engine::HeadlessPlatform _platform;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::Runner> _runner;
    game::BattleManager* _battle = nullptr;
};

void HeaviestBattleFrame(benchmark::State& state) {
    Battlefield field;
    if (!field.Ok()) {
        state.SkipWithError("content did not load");
        return;
    }
    field.Start();
    for (int i = 0; i < 120; ++i) {
        field.Frame();  // both armies engaged, shots in the air
    }
    int frames = 0;
    for (auto _ : state) {
        field.Frame();
        // Keep measuring the full armies: start over before the battle thins out.
        if (++frames == 240 || field.Ended()) {
            state.PauseTiming();
            field.Start();
            for (int i = 0; i < 120; ++i) {
                field.Frame();
            }
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(HeaviestBattleFrame)->Unit(benchmark::kMicrosecond);

void WholeBattleHeadless(benchmark::State& state) {
    Battlefield field;
    if (!field.Ok()) {
        state.SkipWithError("content did not load");
        return;
    }
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Start();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = field.GameTime();
        while (!field.Ended() && field.GameTime() - gameStart < 600.0) {
            field.Frame();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += field.GameTime() - gameStart;
    }
    state.counters["battle_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(WholeBattleHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
