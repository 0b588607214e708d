// The level reload: the scene "Main" built afresh from the shipped content and layout, its start steps
// run, and a full saved board of 15 units restored onto the player's grid. One iteration is one load.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/content/ContentLoader.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"

namespace {

void SaveFullBoard(engine::MemoryPreferenceStore& store) {
    // Mixed kinds of both lines, so restore builds melee and ranged fighters with varied models.
    const char* kinds[] = {"VRAPTOR", "STORMER", "BLACKHAWK", "HORNET", "RHINO"};
    store.SetInt("First", 1);
    store.SetInt("Level", 3);
    store.SetInt("Lenght", 15);
    for (int i = 0; i < 15; ++i) {
        store.SetString("User" + std::to_string(i),
                        R"({"sell":)" + std::to_string(i) + R"(,"name":")" + kinds[i % 5] + "\"}");
    }
}

void BM_SceneReload(benchmark::State& state) {
    auto content = game::LoadContent(MF_ASSETS_DIR);
    auto layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
    if (!content.Ok() || !layout.Ok()) {
        state.SkipWithError((content.error + layout.error).c_str());
        return;
    }
    engine::MemoryPreferenceStore store;
    SaveFullBoard(store);
    game::User::SetStore(&store);
    {
        engine::Engine engine;
        game::GameScenes::Register(engine, *content.content, *layout.layout, false);
        constexpr float step = 1.0f / 60.0f;
        size_t allies = 0;
        for (auto _ : state) {
            engine.GetSceneManager().LoadScene(game::MainScene::Name);
            engine.Step(step);  // the load: old scene destroyed, new one built and injected
            engine.Step(step);  // start steps: level set-up, then the restore
            auto* battle = engine.GetScene().FindObjectOfType<game::BattleManager>();
            allies = battle != nullptr ? battle->GetAlly().size() : 0;
            benchmark::DoNotOptimize(allies);
        }
        if (allies != 15) {
            state.SkipWithError(("restored " + std::to_string(allies) + " units instead of 15").c_str());
        }
        state.counters["objects"] = static_cast<double>(engine.GetScene().ObjectCount());
    }
    game::User::SetStore(nullptr);
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
