// The page's program: the same command line as the desktop one, handed over by the page from its URL.
// Without --autoplay the game plays on the page's canvas with sound; with it the bot plays headless in
// the page as fast as it can and prints its lines, which the page shows.

#include <cstdio>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "app/Options.h"
#include "app/UnitPortraits.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/WavClips.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Runner.h"
#include "engine/platform/sdk/LocalSdks.h"
#include "engine/platform/web/WebAudioBackend.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/PreferenceCommitSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/GameScenes.h"
#include "game/services/GameTexts.h"
#include "game/services/IBattleManager.h"

namespace {

// Everything a played page keeps across its frames.
struct PageGame {
    app::GameData data;
    app::ProfileBinding profile;
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PreferenceCommitSystem> commits;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::Runner> runner;
    engine::Subscription battleStart;
    engine::Subscription battleEnd;
};

// The page's game, kept across its frames.
std::unique_ptr<PageGame> page;

// The game's sound clips, packed beside the game's data.
constexpr const char* SoundsFolder = "/sounds";

int Play(const app::Options& options) {
    std::optional<app::GameData> data = app::LoadGameData(options);
    if (!data) {
        return 2;
    }
    std::string reason;
    auto platform = engine::WebPlatform::Open("#canvas", &reason);
    if (platform == nullptr) {
        std::fprintf(stderr, "mergefront: %s\n", reason.c_str());
        return 2;
    }
    std::unique_ptr<PageGame>& game = page;
    game.reset(new PageGame{std::move(*data),
                            app::ProfileBinding::InSaveFolder(options),
                            std::move(platform),
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            {},
                            {}});
    engine::EngineSettings settings = app::EngineSettingsFor(options);
    settings.screenSize = game->platform->ScreenSize();
    game->engine = std::make_unique<engine::Engine>(settings);
    engine::Engine& engine = *game->engine;
    engine.AddService(std::move(game->data.animations));
    game->commits = std::make_unique<engine::PreferenceCommitSystem>(engine, game->profile.Store());
    game->renderer = std::make_unique<engine::GlRenderer>(engine);
    app::RenderUnitPortraits(*game->renderer, *game->data.content, engine::RenderAssets::Of(engine));
    game->runner = std::make_unique<engine::Runner>(engine, *game->platform);
    app::ChooseLanguage(game->data, options, game->platform->PreferredLocales());
    // The consent answer and the analytics events go to the save folder, which the page keeps in the
    // browser's IndexedDB.
    engine::InstallLocalSdks(
        engine, {options.profileDir, options.adFill,
                 std::make_unique<engine::HouseAdPresenter>(engine, game::GameHouseAdTexts()), true});
    engine::AudioService& audio = engine::AudioService::Of(engine);
    audio.RegisterNewClips(engine::LoadWavClips(SoundsFolder));
    audio.SetBackend(std::make_unique<engine::WebAudioBackend>());
    game->battleStart = game::IBattleManager::OnBattleStart.Subscribe(
        [] { engine::Log::Info("mergefront: the battle starts"); });
    game->battleEnd =
        game::IBattleManager::OnBattleEnd.Subscribe([] { engine::Log::Info("mergefront: the battle ends"); });
    game->platform->SetControlLocator([](const std::string& name) -> std::optional<glm::vec2> {
        for (engine::EventSystem* events :
             page->engine->GetScene().FindObjectsOfType<engine::EventSystem>()) {
            if (engine::RectTransform* rect = events->FindControl(name)) {
                return rect->ScreenRect().Center();
            }
        }
        return std::nullopt;
    });
    game::GameScenes::Register(engine, *game->data.content, game->data.layout);
    engine::WebPlatform::RunEveryFrame([] { page->runner->RunFrame(); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto exit = app::ParseOptions(argc, argv, options)) {
        return *exit;
    }
    if (options.autoplay > 0) {
        return app::RunAutoplay(options);
    }
    return Play(options);
}
