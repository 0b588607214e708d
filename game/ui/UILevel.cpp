/*
 * Writes the profile's level counter into the linked label, if there is one.
 */
#include "game/ui/UILevel.h"

#include <string>

#include "game/profile/User.h"

namespace game {

void UILevel::OnStart() {
    if (engine::Label* label = _levelLabel.Get()) {
        label->SetText("LEVEL " + std::to_string(User::LvlCounter()));
    }
}

}  // namespace game
