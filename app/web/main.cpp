// The page's program: the same command line as the desktop one, handed over by the page from its URL.
// Without --autoplay the game plays on the page's canvas; with it the bot plays headless in the page
// as fast as it can and prints its lines, which the page shows.

#include <cstdio>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/GameData.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Runner.h"
#include "engine/platform/sdk/LocalAds.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/PreferenceCommitSystem.h"
#include "engine/ui/HouseAdPresenter.h"
#include "game/scene/GameScenes.h"
#include "game/services/GameTexts.h"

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
};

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
    static std::unique_ptr<PageGame> game;
    game.reset(new PageGame{std::move(*data), app::ProfileBinding::InSaveFolder(options), std::move(platform),
                            nullptr, nullptr, nullptr, nullptr});
    engine::EngineSettings settings = app::EngineSettingsFor(options);
    settings.screenSize = game->platform->ScreenSize();
    game->engine = std::make_unique<engine::Engine>(settings);
    engine::Engine& engine = *game->engine;
    engine.AddService(std::move(game->data.animations));
    game->commits = std::make_unique<engine::PreferenceCommitSystem>(engine, game->profile.Store());
    game->renderer = std::make_unique<engine::GlRenderer>(engine);
    game->runner = std::make_unique<engine::Runner>(engine, *game->platform);
    engine::LocalAdsSettings ads;
    ads.fill = options.adFill;
    ads.storeConsent = false;
    engine.AddService<engine::IAds>(std::make_unique<engine::LocalAds>(
        engine, std::move(ads),
        std::make_unique<engine::HouseAdPresenter>(engine, game::GameHouseAdTexts())));
    game::GameScenes::Register(engine, *game->data.content, game->data.layout);
    engine::WebPlatform::RunEveryFrame([] { game->runner->RunFrame(); });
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
