/*
 * Turns the pointer into the dragging of one unit: a press picks it by a ray from the camera, each
 * update moves it, and the release lets it settle. The held unit is kept both as a plain interface
 * pointer and as an engine reference to the same component, and the reference tells whether the
 * pointer may still be used. A release or an opened UI ends in Magnetize, the battle's start in
 * ReturnToSell; both go through LetGo.
 */
#include "game/board/InputProvider.h"

#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/InFrontOfCanvas.h"
#include "game/board/UILock.h"
#include "game/combat/BattleUnit.h"
#include "game/services/AudioManager.h"
#include "game/services/IBattleManager.h"
#include "game/units/IDragable.h"

namespace game {

const bool& InputProvider::isUIShown = UILock::AnyHeld();

void InputProvider::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
}

void InputProvider::OnStart() {
    _camera = engine::Camera::Main(GetScene());
}

void InputProvider::OnEnable() {
    _battleStart = IBattleManager::OnBattleStart.Subscribe(this, &InputProvider::CancelHold);
}

void InputProvider::OnDisable() {
    _battleStart.Reset();
}

// Clears the hold before handing the unit back, so whatever Magnetize or ReturnToSell sets off
// finds nothing held and can't let go twice. A unit destroyed meanwhile gives null.
IDragable* InputProvider::LetGo() {
    IDragable* held = _selectedObject ? _currentSelectedObjeect : nullptr;
    _currentSelectedObjeect = nullptr;
    _selectedObject.Reset();
    if (engine::InFrontOfCanvas* front = _inFront.Get()) {
        front->SetEnabled(false);
    }
    _inFront.Reset();
    return held;
}

void InputProvider::ResetTarget() {
    if (IDragable* held = LetGo()) {
        held->Magnetize();
    }
}

void InputProvider::CancelHold() {
    if (IDragable* held = LetGo()) {
        held->ReturnToSell();
    }
}

void InputProvider::OnUpdate() {
    // This runs on every update while the UI is shown; after the first one nothing is held and the
    // call does nothing more to a unit.
    if (isUIShown) {
        ResetTarget();
        return;
    }
    const engine::Input& input = GetEngine().GetInput();
    // Picking comes before dragging and releasing, so a press and release within one frame still
    // pick, move and drop the unit in a single update.
    if (input.WentDown()) {
        TryPick();
    }
    // The unit was destroyed while held; its plain pointer must be dropped before the calls below
    // use it.
    if (_currentSelectedObjeect != nullptr && !_selectedObject) {
        _currentSelectedObjeect = nullptr;
    }
    engine::Camera* camera = _camera.Get();
    if (_currentSelectedObjeect != nullptr && camera != nullptr) {
        // The pointer has no depth of its own, so the unit's present depth is used to turn the
        // screen point into a world point.
        _cameraZDistance = camera->WorldToScreenPoint(_currentSelectedObjeect->Positon()).z;
        const glm::vec2 pointer = input.Position();
        _currentSelectedObjeect->Drag(camera->ScreenToWorldPoint({pointer.x, pointer.y, _cameraZDistance}));
    }
    if (input.WentUp() && _currentSelectedObjeect != nullptr) {
        ResetTarget();
    }
}

void InputProvider::TryPick() {
    IBattleManager* battleManager = _battleManager.Get();
    engine::Camera* camera = _camera.Get();
    if (battleManager == nullptr || camera == nullptr) {
        return;
    }
    // Nothing is picked while a unit flies to its cell or is being sold.
    for (const auto& ally : battleManager->GetAlly()) {
        if (ally && (ally->IsFly() || ally->IsRemoving())) {
            return;
        }
    }
    // Units can be moved only before the battle, neither during it nor after its end.
    if (battleManager->IsBattleProcess() || battleManager->IsBattleEnded()) {
        return;
    }
    const auto hit = engine::PhysicsWorld::Of(GetEngine())
                         .Raycast(camera->ScreenPointToRay(GetEngine().GetInput().Position()));
    if (!hit) {
        return;
    }
    for (engine::Component* component : hit->GetGameObject().Components()) {
        auto* dragable = dynamic_cast<IDragable*>(component);
        if (dragable == nullptr) {
            continue;
        }
        // The first draggable component on the object decides: if it refuses, the loop still ends
        // and no other is tried.
        if (dragable->CanDrag()) {
            _currentSelectedObjeect = dragable;
            _selectedObject = component;
            engine::GameObject& held = component->GetGameObject();
            engine::InFrontOfCanvas* front = held.GetComponent<engine::InFrontOfCanvas>();
            // The component is added on the first pick and reused later, since LetGo only disables
            // it.
            if (front == nullptr) {
                front = held.AddComponent<engine::InFrontOfCanvas>();
            }
            front->SetOrder(HeldOverCanvasOrder);
            front->SetEnabled(true);
            _inFront = front;
            if (AudioManager* audio = AudioManager::Instance()) {
                audio->Play(SoundType::Uplift);
            }
        }
        return;
    }
}

}  // namespace game
