#pragma once
// The bonus runner: once activated with a coin value it runs across the scene with a finger pointer
// over it; a tap on it opens the bonus pop-up, and a battle's end cuts the run short.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class BonusPopup;

struct BonusDinoControllScene {
    engine::Transform* endPoint = nullptr;
    float speed = 1.0f;  // world units per second of game time
    BonusPopup* bonusPopup = nullptr;
    engine::RectTransform* bonusFingerUI = nullptr;
    engine::RectTransform* parentRect = nullptr;
    engine::Camera* camera = nullptr;
};

class BonusDinoControll : public engine::Component {
public:
    // The run is over once the runner is this close to the end point (squared distance).
    static constexpr float ArriveSqrDistance = 1e-10f;

    void SetSceneReferences(const BonusDinoControllScene& scene);

    // Starts a run offering `bonusValue` coins.
    void Activate(int bonusValue);
    // True while no run is under way.
    bool CanStart() const { return !_isProcess; }
    int BonusValue() const { return _bonusValue; }
    glm::vec3 StartPosition() const { return _startPosition; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    // Where the run comes into view: the last point of its line, from the resting place on, that lies
    // just outside the screen; the resting place itself when the camera cannot tell.
    glm::vec3 EntryPoint() const;
    void PlaceFinger();
    bool IsTapped() const;
    void OnTap();
    void ForceEnd();
    engine::GameObject* FingerObject() const;

    engine::Ref<engine::Transform> _endPoint;
    float _speed = 1.0f;
    engine::Ref<BonusPopup> _bonusPopup;
    engine::Ref<engine::RectTransform> _bonusFingerUI;
    engine::Ref<engine::RectTransform> _parentRect;
    engine::Ref<engine::Camera> _camera;
    bool _isProcess = false;
    glm::vec3 _startPosition{0.0f};
    int _bonusValue = 0;
    engine::Subscription _battleEnd;
};

}  // namespace game
