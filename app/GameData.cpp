#include "app/GameData.h"

#include <cstdio>
#include <filesystem>

#include "app/Options.h"
#include "engine/anim/AnimationLoader.h"
#include "engine/storage/OpenPreferenceStore.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"

namespace app {

engine::EngineSettings EngineSettingsFor(const Options& options) {
    engine::EngineSettings settings;
    if (options.seedGiven) {
        settings.seed = options.seed;
    }
    return settings;
}

std::optional<GameData> LoadGameData(const Options& options) {
    const std::filesystem::path assets(options.assetsDir);
    auto content = game::LoadContent(assets);
    if (!content.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", content.error.c_str());
        return std::nullopt;
    }
    auto layout = game::LoadMainSceneLayout(assets / "scene" / "main.json");
    if (!layout.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", layout.error.c_str());
        return std::nullopt;
    }
    auto animations = engine::LoadAnimationLibrary(assets / "anim");
    if (!animations.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", animations.error.c_str());
        return std::nullopt;
    }
    return GameData{std::move(content.content), std::move(*layout.layout), std::move(animations.library)};
}

ProfileBinding::ProfileBinding(std::unique_ptr<engine::IPreferenceStore> store) : _store(std::move(store)) {
    game::User::SetStore(_store.get());
}

ProfileBinding::~ProfileBinding() {
    game::User::SetStore(nullptr);
}

ProfileBinding ProfileBinding::InSaveFolder(const Options& options) {
    std::error_code error;
    std::filesystem::create_directories(options.profileDir, error);
    return ProfileBinding(engine::OpenPreferenceStore(options.profileDir));
}

}  // namespace app
