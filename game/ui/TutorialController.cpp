/*
 * Holds the board lock during a tutorial stage; the matching end call releases it and stores the
 * next stage, 1 or -1, in the profile.
 */
#include "game/ui/TutorialController.h"

#include "engine/core/GameObject.h"
#include "game/profile/User.h"

namespace game {

void TutorialController::FirstStage() {
    _uiLock.Hold();
}

void TutorialController::SecondStage() {
    _uiLock.Hold();
}

void TutorialController::EndFirstStage() {
    if (_tutorialBack) {
        _tutorialBack->SetActive(false);
    }
    _uiLock.Release();
    User::SetTutorStage(1);
}

void TutorialController::EndTutor() {
    _uiLock.Release();
    User::SetTutorStage(-1);
}

}  // namespace game
