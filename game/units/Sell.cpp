/*
 * Keeps a cell's occupant and picks its sprite by highlight state, starting with the plain look;
 * the sprites come from the assets manager, given by the container or by the setter.
 */
#include "game/units/Sell.h"

#include "engine/core/Container.h"
#include "engine/core/Transform.h"
#include "game/units/AssetsManager.h"
#include "game/units/MergedUnit.h"

namespace game {

void Sell::OnInject(const engine::Container& container) {
    _assetsManager = container.Resolve<AssetsManager>();
}

void Sell::SetUnit(MergedUnit* mergedUnit) {
    _currentMergedUnit = mergedUnit;
}

void Sell::SetAssetsManager(AssetsManager* assetsManager) {
    _assetsManager = assetsManager;
}

void Sell::OnStart() {
    Refresh(false);
}

void Sell::Refresh(bool state) {
    _highlighted = state;
    AssetsManager::SpritePtr sprite = _assetsManager ? _assetsManager->GetSellStateSprite(state) : nullptr;
    // Read before the sprite is moved into the renderer, which empties this pointer.
    _spriteName = sprite ? sprite->name : std::string();
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetSprite(std::move(sprite));
    }
}

}  // namespace game
