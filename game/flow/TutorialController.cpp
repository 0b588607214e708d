/*
 * Records the end of the first tutorial stage in the profile.
 */
#include "game/flow/TutorialController.h"

#include "game/profile/User.h"

namespace game {

void TutorialController::EndFirstStage() {
    User::SetTutorStage(1);
}

}  // namespace game
