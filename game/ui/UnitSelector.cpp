/*
 * Turns a typed name into a unit on one of two sides. Show stores the side and opens the panel,
 * and Apply reads the field and takes the path for that side. The services come from injection and
 * are tested at each use, so one side's path does not depend on the other's services.
 */
#include "game/ui/UnitSelector.h"

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/board/UnitsProvider.h"
#include "game/content/IUnitService.h"
#include "game/services/IBattleManager.h"

namespace game {

void UnitSelector::SetSceneReferences(engine::Button* applyButton, engine::Button* closeButton,
                                      engine::InputField* inputField) {
    _applyButton = applyButton;
    _closeButton = closeButton;
    _inputField = inputField;
}

void UnitSelector::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
    _unitsProvider = container.Resolve<UnitsProvider>();
    _unitService = container.Resolve<IUnitService>();
}

void UnitSelector::OnStart() {
    if (engine::Button* close = _closeButton.Get()) {
        // Closing only deactivates the object; the typed text and the side are not touched here.
        close->AddListener(this, [this] { GetGameObject().SetActive(false); });
    }
    if (engine::Button* apply = _applyButton.Get()) {
        apply->AddListener(this, [this] { Apply(); });
    }
}

void UnitSelector::Show(bool isEnemy) {
    _isEnemy = isEnemy;
    GetGameObject().SetActive(true);
}

void UnitSelector::Apply() {
    engine::InputField* field = _inputField.Get();
    if (field == nullptr) {
        return;
    }
    const std::string& name = field->Text();
    // The enemy path hands over the raw name and leaves the lookup to the battle manager.
    if (_isEnemy) {
        if (IBattleManager* battleManager = _battleManager.Get()) {
            battleManager->CreateEnemyByName(name);
        }
        return;
    }
    IUnitService* units = _unitService.Get();
    // The player path looks the name up here, because the provider takes a unit rather than a
    // name. A name that finds no unit places nothing.
    const Unit* unit = units != nullptr ? units->GetUnitByName(name) : nullptr;
    UnitsProvider* provider = _unitsProvider.Get();
    if (unit != nullptr && provider != nullptr) {
        provider->SetupFreeUnit(*unit);
    }
}

}  // namespace game
