/*
 * Checks the profile's tutorial stage every frame and shows the hand and its caption only at the
 * matching one. It switches the graphics off rather than the object, so OnUpdate keeps running and
 * notices when its stage comes.
 */
#include "game/ui/TutorHand.h"

#include <cmath>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/profile/User.h"

namespace game {

void TutorHand::ShowAtItsStage() {
    _shown = User::TutorStage() == _stage;
    GetGameObject().ForEachComponent([this](engine::Component& component) {
        if (auto* graphic = dynamic_cast<engine::Graphic*>(&component)) {
            graphic->SetEnabled(_shown);
        }
    });
    if (engine::Label* caption = _caption.Get()) {
        caption->SetEnabled(_shown);
    }
}

void TutorHand::OnStart() {
    ShowAtItsStage();
}

void TutorHand::OnUpdate() {
    ShowAtItsStage();
    // On game time, like every lobby animation.
    const float beat = std::sin(GetEngine().GetTime().GameTime() * 6.0f);
    // The scale swings between 0.9 and 1.1, one beat taking about 1.05 s.
    GetTransform().SetLocalScale(glm::vec3(1.0f + 0.1f * beat));
    if (_shown) {
        engine::DrawPacing::Of(GetEngine()).HoldFullRate();  // the hand's beat points the way
    }
}

}  // namespace game
