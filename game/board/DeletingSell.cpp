/*
 * Tints the removal cell with its highlight, hides its object when the battle starts, and on
 * enabling moves it to its expanded place if the profile says so. The battle subscription is held
 * only between enabling and disabling.
 */
#include "game/board/DeletingSell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"

namespace game {

void DeletingSell::Refresh(bool state) {
    _highlighted = state;
    _color = state ? ArtPalette::Of(GetEngine()).removalHeld : glm::vec4(1.0f);
    // The color is stored first, so Color() is right even without a renderer.
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetColor(_color);
    }
}

void DeletingSell::OnEnable() {
    _battleStart =
        IBattleManager::OnBattleStart.Subscribe(this, [this] { GetGameObject().SetActive(false); });
    if (User::ExpandGrid()) {
        GetTransform().SetLocalScale(ExpandedLocalScale);
        GetTransform().SetLocalPosition(ExpandedLocalPosition);
    }
}

void DeletingSell::OnDisable() {
    _battleStart.Reset();
}

}  // namespace game
