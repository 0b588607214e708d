#include "game/ui/UILevel.h"

#include <string>

#include "game/profile/User.h"
#include "game/services/GameTexts.h"

namespace game {

void UILevel::OnStart() {
    if (engine::Label* label = _levelLabel.Get()) {
        label->SetText(GameTexts::Format("hud.level", std::to_string(User::LvlCounter())));
    }
}

}  // namespace game
