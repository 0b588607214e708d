#pragma once
// Turns the finger into board actions in the lobby: pick a unit up, drag it, drop it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace engine {
class Camera;
class InFrontOfCanvas;
}  // namespace engine

namespace game {

class IBattleManager;
class IDragable;

class InputProvider : public engine::Component {
public:
    // Set while a window or tutorial overlay covers the board: while any UILock is held. Windows never
    // write it; each holds its own lock while it is open.
    static const bool& isUIShown;
    // The held unit is drawn over the canvases of this order and below: the lobby's buttons, never the
    // HUD's top bar or a window above them.
    static constexpr int HeldOverCanvasOrder = 0;

    bool IsSelected() const { return _currentSelectedObjeect != nullptr; }
    IDragable* Selected() const { return _currentSelectedObjeect; }
    // Drops the held object, if any.
    void ResetTarget();

protected:
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void TryPick();
    // The battle starts: the held object goes back to its cell.
    void CancelHold();
    // Forgets the held object and returns it (none when nothing living was held).
    IDragable* LetGo();

    // Held only within the lobby; a board unit is never destroyed while it can be held.
    IDragable* _currentSelectedObjeect = nullptr;
    engine::Ref<engine::Object> _selectedObject;
    // Draws the held unit in front of the lobby's buttons while it is held.
    engine::Ref<engine::InFrontOfCanvas> _inFront;
    float _cameraZDistance = 0.0f;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<IBattleManager> _battleManager;
    engine::Subscription _battleStart;
};

}  // namespace game
