/*
 * A cell swaps its sprite with its highlight state; the assets manager should be there before
 * OnStart draws the plain look.
 */
#include "game/board/Sell.h"

#include "engine/core/Container.h"
#include "game/board/AssetsManager.h"
#include "game/board/MergedUnit.h"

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
    // The name is copied before the pointer is moved into the renderer, which gets null when there
    // is no sprite.
    _spriteName = sprite ? sprite->name : std::string();
    if (engine::SpriteRenderer* renderer = _spriteRenderer.Get()) {
        renderer->SetSprite(std::move(sprite));
    }
}

}  // namespace game
