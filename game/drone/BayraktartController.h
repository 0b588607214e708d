#pragma once
// The drone strike: charges rockets on real time during the battle, and on a tap at full charge flies a
// pass over the aim and fires every loaded rocket; each arrival hurts the enemies around the aim.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/combat/ProjectilePool.h"

namespace engine {
class Button;
class Camera;
class EventSystem;
class Image;
class Label;
class TrailRenderer;
}  // namespace engine

namespace game {

class AssetsManager;
class IBattleManager;
class BayractarTutor;
class ParticleManager;
struct ProjectileTemplate;

// What the scene gives the drone.
struct BayraktartControllerScene {
    engine::Transform* endTransform = nullptr;
    const ProjectileTemplate* rocketTemplate = nullptr;
    const ProjectileTemplate* model2Rocket = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* aimSprite = nullptr;
    engine::Label* uiValue = nullptr;
    engine::Image* uiValueBar = nullptr;
    engine::GameObject* backLight = nullptr;
    std::vector<engine::TrailRenderer*> trails;
    std::vector<engine::Transform*> launchPoints;
    BayractarTutor* tutor = nullptr;
    engine::GameObject* model1 = nullptr;
    engine::GameObject* model2 = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::Button* bayracktarButton = nullptr;
    IBattleManager* battleManager = nullptr;
    // Presses on a control belong to the UI, not to the battlefield.
    engine::EventSystem* eventSystem = nullptr;
    // The battlefield's floor, where the rockets come down.
    float groundHeight = 0.0f;
};

class BayraktartController : public engine::Component {
public:
    static engine::Event<> OnBayraktarActivated;

    // Rockets are fired when the drone passes within this distance (x) of the aim.
    static constexpr float ShootDistance = 3.0f;
    // Every charge step of the tutorial level, seconds of real time.
    static constexpr float TutorialChargeStep = 1.5f;
    static constexpr int BaseRocketCount = 2;
    static constexpr int UpgradedRocketCount = 3;

    void SetSceneReferences(const BayraktartControllerScene& scene);

    int MaxRocketCount() const { return _maxRocketCount; }
    int CurrentRocketCount() const { return _currentRocketCount; }
    bool CanActivate() const { return _canActivate; }
    void SetCanActivate(bool canActivate) { _canActivate = canActivate; }
    // No strike is under way.
    bool CanStart() const { return !_isProcess; }
    glm::vec3 TapPoint() const { return _tapPoint; }
    // Seconds of real time per rocket.
    float ChargeStep() const;

    // A strike at the world position, under the same conditions as a tap but the press.
    void ForceHandleInput(glm::vec3 position);

protected:
    void OnInject(const engine::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool IsTutorialLevel() const;
    bool IsLevelGateOpen() const;
    bool CanStrike() const;
    void SelectModel();
    void UpdateUIValue();
    void OnBattleStarted();
    void Charge();
    void HandleInput();
    void Strike(glm::vec3 aim);
    void Activate();
    void SetupStartPos();
    void MoveBayraktar();
    engine::Routine SpecialShootRoutine(int index);
    void DamageNearUnits(float damage);
    void Deactivate();
    void SetTrails(bool enabled);
    void StopPulse();

    int _maxRocketCount = BaseRocketCount;
    engine::Ref<engine::Transform> _endTransform;
    const ProjectileTemplate* _rocketTemplate = nullptr;
    const ProjectileTemplate* _model2Rocket = nullptr;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _aimSprite;
    engine::Ref<engine::Label> _uiValue;
    engine::Ref<engine::Image> _uiValueBar;
    engine::Ref<engine::GameObject> _backLight;
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;
    std::vector<engine::Ref<engine::Transform>> _launchPoints;
    engine::Ref<BayractarTutor> _tutor;
    engine::Ref<engine::GameObject> _model1;
    engine::Ref<engine::GameObject> _model2;
    engine::Ref<engine::GameObject> _uiRoot;
    engine::Ref<engine::Button> _bayracktarButton;
    engine::Ref<IBattleManager> _battleManager;
    engine::Ref<engine::EventSystem> _eventSystem;
    float _groundHeight = 0.0f;
    bool _isProcess = false;
    glm::vec3 _startPosition{0.0f};
    float _nextTime = 0.0f;
    int _currentRocketCount = 0;
    glm::vec3 _tapPoint{0.0f};
    bool _isShooting = false;
    bool _canActivate = false;
    bool _barStarted = false;
    engine::Ref<ParticleManager> _particleManager;
    engine::Ref<AssetsManager> _assetsManager;
    engine::TweenHandle _barTween;
    engine::Subscription _battleStart;
    engine::Subscription _upgraded;
    ProjectilePool _rockets;
};

}  // namespace game
