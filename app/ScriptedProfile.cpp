/*
 * Puts shared state back, writes the script into the static profile through a fresh in-memory
 * store, then requests the level scene. The store is bound before the first profile call, and the
 * scene is requested only once the profile is filled and saved.
 */
#include "app/ScriptedProfile.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/content/GameContent.h"
#include "game/profile/User.h"
#include "game/scene/MainScene.h"

namespace app {

std::unique_ptr<engine::MemoryPreferenceStore> StartFromProfile(engine::Engine& engine,
                                                                const game::GameContent& content,
                                                                const ProfileScript& script) {
    engine::StaticReset::RunAll();
    engine.GetTime().SetTimeScale(1.0f);
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    // The profile gets a raw pointer; ownership passes to the caller with the return value.
    game::User::SetStore(store.get());
    game::User::Init();
    game::User::SetLevel(script.level);
    // One ahead of the zero-based level: level 3 gives counter 4.
    game::User::SetLvlCounter(script.level + 1);
    game::User::SetTutorStage(-1);
    game::User::SetIsFirstSetup(true);
    game::User::SetBalance(script.balance);
    game::User::SetBayraktarShown(script.droneTutorialDone);
    game::User::SetOverrideComplete(script.level);
    if (script.freeUnitTaken) {
        game::User::SetFreeUnitDrop(script.level);
    }
    for (const auto& [cell, name] : script.board) {
        if (const game::Unit* unit = content.FindUnit(name)) {
            game::User::Add(cell, *unit);
            game::User::TryAddCollectionUnsaved(*unit);
        }
    }
    // These kinds join the collection without taking a cell; unknown names are skipped.
    for (const char* name : script.collected) {
        if (const game::Unit* unit = content.FindUnit(name)) {
            game::User::TryAddCollectionUnsaved(*unit);
        }
    }
    // One save after both loops covers their unsaved collection additions.
    game::User::Save();
    engine.GetSceneManager().LoadScene(game::MainScene::Name);
    return store;
}

}  // namespace app
