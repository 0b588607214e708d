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
    const NamedSprite* sprite = _assetsManager ? _assetsManager->GetSellStateSprite(state) : nullptr;
    _spriteName = sprite != nullptr ? sprite->name : std::string();
}

}  // namespace game
