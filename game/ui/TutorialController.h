#pragma once
// The introductory tutorial's stage operations that the battle and scene bindings call.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/board/UILock.h"

namespace game {

class TutorialController : public engine::Component {
public:
    void SetTutorialBack(engine::GameObject* tutorialBack) { _tutorialBack = tutorialBack; }

    // Both block board touches while a tutorial overlay shows.
    void FirstStage();
    void SecondStage();
    // The first battle started: the backdrop goes and the lobby's melee stage comes next.
    void EndFirstStage();
    void EndTutor();

private:
    engine::Ref<engine::GameObject> _tutorialBack;

    // Held while a tutorial overlay keeps the board locked.
    UILock _uiLock;
};

}  // namespace game
