#include "game/ui/TutorialController.h"

#include "engine/core/GameObject.h"
#include "game/board/InputProvider.h"
#include "game/profile/User.h"

namespace game {

void TutorialController::FirstStage() {
    InputProvider::isUIShown = true;
}

void TutorialController::SecondStage() {
    InputProvider::isUIShown = true;
}

void TutorialController::EndFirstStage() {
    if (_tutorialBack) {
        _tutorialBack->SetActive(false);
    }
    User::SetTutorStage(1);
}

void TutorialController::EndTutor() {
    User::SetTutorStage(-1);
}

}  // namespace game
