#pragma once
// The shipped data every run needs (content, the scene's layout, animations), loaded and checked
// before an engine starts, and the save folder a run plays in.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/Engine.h"
#include "engine/storage/IPreferenceStore.h"
#include "game/content/ContentValidation.h"
#include "game/content/GameContent.h"
#include "game/scene/MainSceneLayout.h"

namespace app {

struct Options;

struct GameData {
    std::unique_ptr<const game::GameContent> content;
    game::MainSceneLayout layout;
    std::unique_ptr<engine::AnimationLibrary> animations;  // handed to the engine as a service
};

// One pass over every file the game loads: content, models, animation, the scene and its UI layout.
// The game and --validate both run it, so a file --validate passes is a file the game starts with.
struct GameDataCheck {
    std::vector<game::ContentValidation::File> files;  // one line per file (the animation folder as one)
    std::vector<std::string> errors;                   // "<file>: <json path>: <fault>"
    std::optional<GameData> data;                      // everything, when no fault was found

    bool Ok() const { return errors.empty(); }
};

GameDataCheck CheckGameData(const std::filesystem::path& assetsDir);

// The engine's settings a run's options ask for (the seed).
engine::EngineSettings EngineSettingsFor(const Options& options);

// Loads everything from the options' assets folder. Broken shipped data prints "mergefront: <file>:
// <path>: <fault>" and yields none: the game never starts half loaded.
std::optional<GameData> LoadGameData(const Options& options);

// Picks the language the texts show in (--language, else the profile's pick, else the first of the
// system's locales the game ships, else English) and makes it the current one. The profile must be bound.
void ChooseLanguage(GameData& data, const Options& options, std::vector<std::string> systemLocales);

// The profile's store in the options' save folder (created if missing), bound to the profile until
// the binding dies.
class ProfileBinding {
public:
    explicit ProfileBinding(std::unique_ptr<engine::IPreferenceStore> store);
    ~ProfileBinding();
    ProfileBinding(const ProfileBinding&) = delete;
    ProfileBinding& operator=(const ProfileBinding&) = delete;

    static ProfileBinding InSaveFolder(const Options& options);
    engine::IPreferenceStore& Store() { return *_store; }

private:
    std::unique_ptr<engine::IPreferenceStore> _store;
};

}  // namespace app
