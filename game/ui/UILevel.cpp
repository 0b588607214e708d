/*
 * Builds the level label on its plate with no text, then fills in the number from the user's level
 * counter when the component starts.
 */
#include "game/ui/UILevel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/AspectPlacement.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/GameTexts.h"
#include "game/services/UiKit.h"

namespace game {

UILevel* UILevel::Build(const UiKit& kit, engine::Transform& hud) {
    engine::GameObject* level = kit.Placed("UILevel", hud);
    kit.Panel(*level, kit.Colors().plate, false);
    // The pointer is used unchecked, so the placed object must already carry an AspectPlacement.
    level->GetComponent<engine::AspectPlacement>()->SetHiddenWhenTall(true);
    engine::Label* label = kit.TextIn("LevelLabel", level->GetTransform(), "", 84.0f);
    kit.AsTitle(*label);
    auto* ui = level->AddComponent<UILevel>();
    ui->SetLevelLabel(label);
    return ui;
}

void UILevel::OnStart() {
    // The label is looked up through its Ref, and a missing one simply leaves nothing to write.
    if (engine::Label* label = _levelLabel.Get()) {
        label->SetText(GameTexts::Format("hud.level", std::to_string(User::LvlCounter())));
    }
}

}  // namespace game
