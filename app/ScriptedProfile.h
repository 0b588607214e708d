#pragma once
// A saved game written by a script, for runs that start a level from a chosen state (the screen
// gallery, the sound test): a level, the tutorial behind the player, a board and a collection.

#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Engine;
class MemoryPreferenceStore;
}  // namespace engine

namespace game {
class GameContent;
}

namespace app {

struct ProfileScript {
    int level = 3;  // zero-based level index
    float balance = 40.0f;
    std::vector<std::pair<int, const char*>> board;  // cell number, unit kind
    // Kinds collected besides the board's own (a merge into a collected kind opens no reveal).
    std::vector<const char*> collected;
    bool droneTutorialDone = true;
    bool freeUnitTaken = true;  // the level's free unit, when it has one, is no longer offered
};

// As if the game started afresh on the script's save: the game's shared flags and the clock's
// scale are put back, a fresh store holding the save is bound to the profile, and the level scene
// loads at the end of the next frame. The store must outlive the level; names the content does not
// know are left off the board.
std::unique_ptr<engine::MemoryPreferenceStore> StartFromProfile(engine::Engine& engine,
                                                                const game::GameContent& content,
                                                                const ProfileScript& script);

}  // namespace app
