/*
 * Shows one unit kind on a card, either collected or locked. SetSceneReferences links the card's
 * parts and Init sets the kind and the source of nation icons, but neither draws anything. Refresh
 * compares the kind with the stored collection and rewrites the parts that are linked, so a unit
 * collected later does not change the card until Refresh runs again.
 */
#include "game/collection/UICollectionCard.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/content/ArtPalette.h"
#include "game/content/Unit.h"
#include "game/profile/User.h"
#include "game/services/GameTexts.h"
#include "game/units/AssetsManager.h"

namespace game {

void UICollectionCard::SetSceneReferences(const UICollectionCardScene& scene) {
    _unitImage = scene.unitImage;
    _nameLabel = scene.nameLabel;
    _damageValueLabel = scene.damageValueLabel;
    _healthValueLabel = scene.healthValueLabel;
    _lokGroup = scene.lokGroup;
    _statsGroup = scene.statsGroup;
    _bgIcon = scene.bgIcon;
}

void UICollectionCard::Init(const Unit& unit, AssetsManager* assetsManager) {
    // The pointer is kept and read on each Refresh, so the unit must outlive the card.
    _unit = &unit;
    _assetsManager = assetsManager;
}

void UICollectionCard::Refresh() {
    if (_unit == nullptr) {
        return;
    }
    const Unit& unit = *_unit;
    const std::vector<std::string> collected = User::GetCollectionUnitsNames();
    // Kinds are matched by exact name, so a unit whose name differs from the stored one counts as
    // locked.
    _isUnlock = std::find(collected.begin(), collected.end(), unit.name) != collected.end();
    if (_nameLabel) {
        _nameLabel->SetText(_isUnlock ? unit.name : GameTexts::Get("collection.locked"));
    }
    if (_lokGroup) {
        _lokGroup->SetActive(!_isUnlock);
    }
    if (_statsGroup) {
        _statsGroup->SetActive(false);
    }
    if (_damageValueLabel) {
        // The cast drops the fraction, so a damage of 12.5 reads 12 here, while NewUnitPopup shows
        // 12.5.
        _damageValueLabel->SetText(std::to_string(static_cast<long long>(unit.damage)));
    }
    if (_healthValueLabel) {
        _healthValueLabel->SetText(std::to_string(unit.health));
    }
    if (_unitImage) {
        _unitImage->SetSprite(unit.icon);
        // A kind not yet collected shows only its outline, so the reveal still has something to show.
        _unitImage->SetColor(_isUnlock ? glm::vec4(1.0f) : ArtPalette::Of(GetEngine()).cardSilhouette);
        // Machines are drawn larger in their portraits: smaller and higher keeps them on the card.
        _unitImage->GetRectTransform().SetAnchoredPosition(unit.isMachine ? glm::vec2(0.0f, 100.0f)
                                                                          : glm::vec2(0.0f, 20.0f));
        // A picture 400 wide comes out at 240 for a machine and 320 for other units.
        _unitImage->GetTransform().SetLocalScale(glm::vec3(unit.isMachine ? 0.6f : 0.8f));
    }
    if (_bgIcon && _assetsManager) {
        if (auto icon = _assetsManager->GetNationIcon(unit.nationType)) {
            _bgIcon->SetSprite(icon->name);
            _bgIcon->SetSpriteSize(icon->size);
        }
    }
}

}  // namespace game
