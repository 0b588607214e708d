#pragma once
// One card of the collection window: a unit kind's picture and name when collected, "LOCKED" otherwise.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace game {

class AssetsManager;
struct Unit;

// The card's own parts, set by the template that builds it.
struct UICollectionCardScene {
    engine::Image* unitImage = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* damageValueLabel = nullptr;
    engine::Label* healthValueLabel = nullptr;
    engine::GameObject* lokGroup = nullptr;
    engine::GameObject* statsGroup = nullptr;
    engine::Image* bgIcon = nullptr;
};

class UICollectionCard : public engine::Component {
public:
    // The tint of a locked kind's picture.

    // The kind the card shows.
    const Unit* _unit = nullptr;

    void SetSceneReferences(const UICollectionCardScene& scene);

    void Init(const Unit& unit, AssetsManager* assetsManager);
    // Reads the stored collection and shows the card locked or unlocked.
    void Refresh();
    // The kind is in the collection (as of the last Refresh).
    bool IsActive() const { return _isUnlock; }

private:
    engine::Ref<engine::Image> _unitImage;
    engine::Ref<engine::Label> _nameLabel;
    engine::Ref<engine::Label> _damageValueLabel;
    engine::Ref<engine::Label> _healthValueLabel;
    engine::Ref<engine::GameObject> _lokGroup;
    engine::Ref<engine::GameObject> _statsGroup;
    engine::Ref<engine::Image> _bgIcon;
    bool _isUnlock = false;
    engine::Ref<AssetsManager> _assetsManager;
};

}  // namespace game
