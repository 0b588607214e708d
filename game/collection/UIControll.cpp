#include "game/collection/UIControll.h"

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/collection/CollectionWindow.h"
#include "game/collection/NewUnitPopup.h"
#include "game/content/IUnitService.h"
#include "game/content/Unit.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"

namespace game {

void UIControll::SetSceneReferences(const UIControllScene& scene) {
    _collectionButton = scene.collectionButton;
    _collectionWindow = scene.collectionWindow;
    _newUnitPopup = scene.newUnitPopup;
}

void UIControll::OnInject(const engine::Container& container) {
    _unitService = container.Resolve<IUnitService>();
}

void UIControll::OnStart() {
    if (_collectionButton) {
        _collectionButton->AddListener(this, [this] {
            if (_collectionWindow) {
                _collectionWindow->Show(AttackType::Melee);
            }
        });
    }
}

void UIControll::OnEnable() {
    _onNewUnitOpened = User::OnNewUnitOpened.Subscribe(this, &UIControll::OnNewUnitOpened);
    // The collection is browsed from the lobby; the button leaves with it when the battle starts.
    _onBattleStart = IBattleManager::OnBattleStart.Subscribe(this, [this] {
        if (_collectionButton) {
            _collectionButton->GetGameObject().SetActive(false);
        }
        // A card would cover the battle: a reveal still waiting is dropped (the kind is in the
        // collection all the same).
        StopAllRoutines();
        _pendingReveals = 0;
    });
}

void UIControll::OnDisable() {
    _pendingReveals = 0;  // its routines stop with it
    _onNewUnitOpened.Reset();
    _onBattleStart.Reset();
}

void UIControll::ShowNewUnitCallback(const Unit& unit, std::function<void()> callback) {
    if (_newUnitPopup) {
        _newUnitPopup->Show(unit, std::move(callback));
    }
}

void UIControll::OnNewUnitOpened(const Unit& unit) {
    // The first two stages of both starting lines come to every player at once: no reveal for them.
    if (_unitService) {
        for (AttackType type : {AttackType::Melee, AttackType::Range}) {
            const Unit* started = _unitService->GetStartedUnit(type);
            if (started != nullptr && (&unit == started || &unit == started->nextStage)) {
                return;
            }
        }
    }
    StartRoutine(Reveal(&unit));
}

engine::Routine UIControll::Reveal(const Unit* unit) {
    ++_pendingReveals;
    co_await engine::WaitSeconds(RevealDelay);
    --_pendingReveals;
    if (_newUnitPopup) {
        _newUnitPopup->Show(*unit);
    }
}

}  // namespace game
