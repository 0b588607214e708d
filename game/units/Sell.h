#pragma once
// One cell of a grid: its number, its occupant and its look (plain or highlighted).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class AssetsManager;
class MergedUnit;

class Sell : public engine::Component {
public:
    // 0 to 14 for ordinary cells (the cell's index in its grid), -1 for the removal cell.
    int number = 0;

    MergedUnit* GetMergedUnit() const { return _currentMergedUnit.Get(); }
    bool IsDeletingSell() const { return number == -1; }
    // Every writer of the occupant goes through here.
    void SetUnit(MergedUnit* mergedUnit);

    virtual void Refresh(bool state);
    bool IsHighlighted() const { return _highlighted; }
    // The sprite name the cell shows now ("" when the assets have none for its state).
    const std::string& SpriteName() const { return _spriteName; }

    void SetAssetsManager(AssetsManager* assetsManager);
    void SetSpriteRenderer(engine::SpriteRenderer* spriteRenderer) { _spriteRenderer = spriteRenderer; }
    engine::SpriteRenderer* GetSpriteRenderer() const { return _spriteRenderer.Get(); }

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<AssetsManager> _assetsManager;
    bool _highlighted = false;
    std::string _spriteName;

private:
    engine::Ref<MergedUnit> _currentMergedUnit;
};

}  // namespace game
