/*
 * Loads the shipped data in one pass and releases it as a GameData when no fault was found.
 * CheckGameData runs the loaders one after another even when an earlier one failed, so one run can
 * report faults in several files. Add turns each result into a report line, while Refuse takes a
 * line back when a later check across loaded parts finds a fault in a file that had passed.
 * LoadGameData reduces the report to data or one printed error, and ChooseLanguage then completes
 * the loaded layout. ProfileBinding stands apart: it owns the save store and lends it to the
 * static User for as long as it lives.
 */
#include "app/GameData.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/Options.h"
#include "engine/anim/AnimationLoader.h"
#include "engine/core/JsonFile.h"
#include "engine/render/LabelGlyphs.h"
#include "engine/storage/OpenPreferenceStore.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/MainSceneLayout.h"
#include "game/scene/SharedNames.h"

namespace app {

engine::EngineSettings EngineSettingsFor(const Options& options) {
    engine::EngineSettings settings;
    // The flag decides and not the seed's value, so a run without --seed keeps the engine's own
    // default.
    if (options.seedGiven) {
        settings.seed = options.seed;
    }
    return settings;
}

namespace {

// An empty error means the file passed. A failure goes into both lists: files for the report, and
// errors, which Ok() reads. The summary is ignored on failure, so a caller may pass an empty one
// then.
void Add(GameDataCheck& check, const std::string& file, const std::string& error,
         const std::string& summary) {
    if (error.empty()) {
        check.files.push_back({file, true, file + ": " + summary});
    } else {
        check.files.push_back({file, false, error});
        check.errors.push_back(error);
    }
}

// A unit names its animation by an override set and a skeleton of the animation folder.
std::string CheckAnimationNames(const game::GameContent& content, const engine::AnimationLibrary& animations,
                                const std::string& unitsFile) {
    // Stops at the first fault. The index counts from zero, so a bad animator in the third unit is
    // reported as "units[2].animator".
    const auto& units = content.Units().units;
    for (size_t i = 0; i < units.size(); ++i) {
        const std::string at = unitsFile + ": units[" + std::to_string(i) + "].";
        if (animations.FindOverrideSet(units[i]->animator) == nullptr) {
            return at + "animator: unknown override set \"" + units[i]->animator +
                   "\" (none of that name in anim/)";
        }
        if (animations.FindSkeleton(units[i]->avatar) == nullptr) {
            return at + "avatar: unknown skeleton \"" + units[i]->avatar + "\" (none of that name in anim/)";
        }
    }
    return {};
}

// The clips the sound recipes render, by name; none when the assets carry no recipes.
std::set<std::string> SoundClipNames(const std::filesystem::path& recipes) {
    std::set<std::string> names;
    nlohmann::json json;
    std::string error;
    // A missing, unreadable or oddly shaped file gives the empty set, and the read error is
    // dropped. The order of the tests matters: contains needs an object to look into, and
    // json["clips"] on this non-const object would insert a null if the key were absent.
    if (!std::filesystem::exists(recipes) || !engine::ReadJsonFile(recipes, json, error) ||
        !json.is_object() || !json.contains("clips") || !json["clips"].is_array()) {
        return names;
    }
    for (const auto& clip : json["clips"]) {
        if (clip.is_object() && clip.contains("name") && clip["name"].is_string()) {
            names.insert(clip["name"].get<std::string>());
        }
    }
    return names;
}

// Marks the file's line failed with the fault, which becomes one of the errors.
void Refuse(GameDataCheck& check, const std::string& file, const std::string& fault) {
    // The name must be spelled exactly as in the line already recorded, since the match is by
    // string. Without a match no line changes, but the fault is still added below and the check
    // still fails.
    for (auto& line : check.files) {
        if (line.file == file) {
            line = {file, false, fault};
        }
    }
    check.errors.push_back(fault);
}

// The first text holding a character no label face is baked with, as "<file>: texts.<key>: ...".
std::string UndrawableText(const game::GameTexts& texts, const std::filesystem::path& folder) {
    for (const game::LanguageTexts& language : texts.Languages()) {
        for (const auto& [key, text] : language.texts) {
            if (std::string character = engine::FirstUndrawable(text); !character.empty()) {
                // The text before the first ": " has to be the file's path alone, because
                // CheckGameData cuts it off there to know which line to refuse.
                return (folder / (language.code + ".json")).generic_string() + ": texts." + key + ": " +
                       character + " is a character no font the labels are drawn with can show";
            }
        }
    }
    return {};
}

}  // namespace

GameDataCheck CheckGameData(const std::filesystem::path& assetsDir) {
    GameDataCheck check;
    game::ContentValidation content = game::ValidateContent(assetsDir);
    // The content's lines must be in the report before the name checks below, which may have to
    // turn the line of units.json from passed to failed.
    check.files = std::move(content.files);
    check.errors = std::move(content.errors);

    const std::filesystem::path animFolder = assetsDir / "anim";
    engine::AnimationLoadResult animations = engine::LoadAnimationLibrary(animFolder);
    std::string animSummary;
    // The library is read for its counts only after a good load; otherwise the summary stays empty
    // and Add leaves it out.
    if (animations.Ok()) {
        const auto& library = *animations.library;
        animSummary = std::to_string(library.Skeletons().size()) + " skeletons, " +
                      std::to_string(library.Clips().size()) + " clips, " +
                      std::to_string(library.Controllers().size()) + " controllers, " +
                      std::to_string(library.OverrideSets().size()) + " override sets";
    }
    Add(check, animFolder.generic_string(), animations.error, animSummary);

    // Names can be compared only when both sides loaded. If one is missing, its own fault is
    // already recorded, and blaming the units for it would mislead.
    if (content.content != nullptr && animations.Ok()) {
        const std::string unitsFile = (assetsDir / "content" / "units.json").generic_string();
        if (std::string fault = CheckAnimationNames(*content.content, *animations.library, unitsFile);
            !fault.empty()) {
            Refuse(check, unitsFile, fault);
        }
    }

    const std::filesystem::path sceneFile = assetsDir / "scene" / "main.json";
    game::MainSceneLayoutResult scene = game::ReadMainSceneFile(sceneFile);
    Add(check, sceneFile.string(), scene.error, "the scene's layout");
    const std::filesystem::path uiFile = assetsDir / "scene" / "ui.json";
    game::MainSceneUiLayoutResult ui = game::LoadMainSceneUiLayout(uiFile);
    Add(check, uiFile.string(), ui.error,
        "window layout, " + std::to_string(game::MainSceneUiLayout::RectNames().size()) + " controls");

    const std::filesystem::path stringsFolder = assetsDir / "strings";
    std::string stringsError;
    std::vector<std::string> stringFiles;
    std::optional<game::GameTexts> texts = game::GameTexts::Load(stringsFolder, &stringsError, &stringFiles);
    // Each file listed gets a passing line, hence the empty error. If the load fails as a whole,
    // the folder gets a failing line of its own after them.
    for (const std::string& file : stringFiles) {
        Add(check, file, "", std::to_string(game::GameTexts::Keys().size()) + " texts");
    }
    if (!texts) {
        Add(check, stringsFolder.generic_string(), stringsError, "");
    } else if (std::string fault = UndrawableText(*texts, stringsFolder); !fault.empty()) {
        // Keeps what stands before the first ": ", so "strings/en.json: texts.play: ..." refuses
        // the line of "strings/en.json".
        Refuse(check, fault.substr(0, fault.find(": ")), fault);
    }

    // An empty error list stands in for null checks here: content, layout and library are
    // dereferenced without a further test, so a loader that delivers nothing must also leave an
    // error.
    if (check.Ok()) {
        if (auto fault = game::SharedNames::Check(*content.content, *scene.layout, *animations.library,
                                                  SoundClipNames(assetsDir / "sounds" / "recipes.json"))) {
            const std::string file = (assetsDir / fault->file).generic_string();
            Refuse(check, file, file + ": " + fault->path + ": " + fault->rule);
        }
    }
    // Asked again because the shared names may just have been refused. The UI and the texts move
    // into the layout first, since the layout itself is moved away in the next step.
    if (check.Ok()) {
        scene.layout->ui = std::move(*ui.layout);
        scene.layout->texts = std::move(*texts);
        check.data =
            GameData{std::move(content.content), std::move(*scene.layout), std::move(animations.library)};
    }
    return check;
}

std::optional<GameData> LoadGameData(const Options& options) {
    GameDataCheck check = CheckGameData(options.assetsDir);
    // Not Ok() means at least one error, so front() exists; later faults are not printed here.
    // Ok() in turn means check.data was filled, which the dereference below relies on.
    if (!check.Ok()) {
        std::fprintf(stderr, "mergefront: %s\n", check.errors.front().c_str());
        return std::nullopt;
    }
    // The panel sets any balance and places any unit: it is a build's decision, never the data's.
    if (!options.devTools) {
        check.data->layout.extras.cheatMenu.enabled = false;
    }
    return std::move(check.data);
}

void ChooseLanguage(GameData& data, const Options& options, std::vector<std::string> systemLocales) {
    // Both fields are set before Language() is called: it takes no arguments, so whatever it picks
    // by has to be in the layout by then.
    data.layout.forcedLanguage = options.language;
    data.layout.systemLocales = std::move(systemLocales);
    game::GameTexts::SetCurrent(&data.layout.Language());
}

ProfileBinding::ProfileBinding(std::unique_ptr<engine::IPreferenceStore> store) : _store(std::move(store)) {
    // User gets a bare pointer while the binding keeps ownership. The setter is static, so keep
    // one binding at a time: the first of two to die would unbind the other's store.
    game::User::SetStore(_store.get());
}

ProfileBinding::~ProfileBinding() {
    // The body runs before _store is destroyed, so User lets go of the store while it still
    // exists.
    game::User::SetStore(nullptr);
}

ProfileBinding ProfileBinding::InSaveFolder(const Options& options) {
    std::error_code error;
    // A folder that already exists is no error, and the error_code form keeps a failed creation
    // from throwing.
    std::filesystem::create_directories(options.profileDir, error);
    // The result is built in the caller's place. The class can be neither copied nor moved, as a
    // second object's destructor would unbind the store.
    return ProfileBinding(engine::OpenPreferenceStore(options.profileDir));
}

}  // namespace app
