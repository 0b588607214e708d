/*
 * Charges the drone's rockets on the real-time clock, takes the player's aim and flies the drone
 * over it. Once the charge is full, a press on the ground or the drone button leads to Strike,
 * which stores the aim in _tapPoint and starts the pass. MoveBayraktar then carries the drone to
 * _endTransform, launches the rockets near the aim and ends the pass through Deactivate, which
 * empties the charge. Rockets call DamageNearUnits on arrival. _isProcess marks a pass under way
 * and _isShooting that its rockets are gone. _currentRocketCount stays full until the pass ends.
 */
#include "game/drone/BayraktartController.h"

#include <cmath>

#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/combat/Arrow.h"
#include "game/combat/BattleUnit.h"
#include "game/content/GameConfig.h"
#include "game/content/Level.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/drone/BayractarTutor.h"
#include "game/profile/User.h"
#include "game/services/Analytics.h"
#include "game/services/AudioManager.h"
#include "game/services/IBattleManager.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"

namespace game {

engine::Event<> BayraktartController::OnBayraktarActivated;

namespace {
// Shared by the back light's pulse and the punch that greets a full charge.
constexpr float PulseDuration = 0.65f;
constexpr float BackLightScale = 1.1f;
constexpr float ReadyPunch = 0.15f;
constexpr float AimPulseScale = 1.4f;
constexpr float AimPulseDuration = 0.5f;
// Rockets land on the ground under the aim, spread this far either way along z.
constexpr float RocketSpread = 0.5f;
}  // namespace

void BayraktartController::SetSceneReferences(const BayraktartControllerScene& scene) {
    _endTransform = scene.endTransform;
    _rocketTemplate = scene.rocketTemplate;
    _model2Rocket = scene.model2Rocket;
    _camera = scene.camera;
    _aimSprite = scene.aimSprite;
    _uiValue = scene.uiValue;
    _uiValueBar = scene.uiValueBar;
    _backLight = scene.backLight;
    // The lists are replaced, not extended, so setting the references again leaves no old trails
    // or launch points behind.
    _trails.assign(scene.trails.begin(), scene.trails.end());
    _launchPoints.assign(scene.launchPoints.begin(), scene.launchPoints.end());
    _tutor = scene.tutor;
    _model1 = scene.model1;
    _model2 = scene.model2;
    _uiRoot = scene.uiRoot;
    _bayracktarButton = scene.bayracktarButton;
    _battleManager = scene.battleManager;
    _eventSystem = scene.eventSystem;
    _groundHeight = scene.groundHeight;
}

void BayraktartController::OnInject(const engine::Container& container) {
    _particleManager = container.Resolve<ParticleManager>();
    _assetsManager = container.Resolve<AssetsManager>();
}

// The upgrade event goes straight to SelectModel, so a claim in the offer window changes the drone
// in the middle of a battle.
void BayraktartController::OnEnable() {
    _battleStart = IBattleManager::OnBattleStart.Subscribe(this, &BayraktartController::OnBattleStarted);
    _upgraded = BayaktarUpgradeWindow::BayraktarUpgraded.Subscribe(this, &BayraktartController::SelectModel);
}

void BayraktartController::OnDisable() {
    _battleStart.Reset();
    _upgraded.Reset();
}

void BayraktartController::OnStart() {
    // Comes first because it sets _maxRocketCount, which the counter text and ChargeStep both
    // depend on.
    SelectModel();
    if (_aimSprite) {
        _aimSprite->SetActive(false);
    }
    // Remembered before a strike can move the drone; Deactivate brings it back here after each
    // pass.
    _startPosition = GetTransform().Position();
    UpdateUIValue();
    // The button needs no aim from the player: it strikes at the position the battle manager gives
    // for the enemies, under the same conditions as a press on the ground.
    if (engine::Button* button = _bayracktarButton.Get()) {
        button->AddListener(this, [this] {
            IBattleManager* battle = _battleManager.Get();
            if (battle == nullptr) {
                return;
            }
            // After a won battle nobody is left to aim at.
            bool anyEnemy = false;
            for (const auto& enemy : battle->GetEnemies()) {
                anyEnemy = anyEnemy || (enemy && enemy->IsAllive());
            }
            if (anyEnemy) {
                ForceHandleInput(battle->GetMaxEnemyPos());
            }
        });
    }
}

// The config counts levels from 1 and the profile from 0: with lvlToBayraktarTutor at 3, index 2
// is the tutorial level.
bool BayraktartController::IsTutorialLevel() const {
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    return config != nullptr && User::GetLevel() + 1 == config->lvlToBayraktarTutor;
}

// Open from the tutorial level onwards. Without a config it stays closed, so no strike is
// possible.
bool BayraktartController::IsLevelGateOpen() const {
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    return config != nullptr && User::GetLevel() + 1 >= config->lvlToBayraktarTutor;
}

// Real seconds for one rocket. The tutorial level has its own fixed step. The base drone takes the
// reload time per rocket, while the upgraded one spreads twice that time over its whole charge: a
// reload of 30 with three rockets gives 2 * 30 / 3 = 20 each, 60 in all.
float BayraktartController::ChargeStep() const {
    if (IsTutorialLevel()) {
        return TutorialChargeStep;
    }
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    const float reload = config != nullptr ? config->bayraktarReloadTime : 0.0f;
    return User::IsBayraktarUpgraded() ? 2.0f * reload / static_cast<float>(_maxRocketCount) : reload;
}

// Matches the model, the rocket limit and the counter to the profile. Rockets already charged are
// kept, so going from a limit of one to a limit of three turns 1/1 into 1/3 and charging goes on
// from there.
void BayraktartController::SelectModel() {
    const bool upgraded = User::IsBayraktarUpgraded();
    if (_model1) {
        _model1->SetActive(!upgraded);
    }
    if (_model2) {
        _model2->SetActive(upgraded);
    }
    _maxRocketCount = upgraded ? UpgradedRocketCount : BaseRocketCount;
    // A full charge of the base drone is a partial one of the upgraded drone.
    if (_currentRocketCount < _maxRocketCount && !_isProcess) {
        StopPulse();
    }
    UpdateUIValue();
}

void BayraktartController::UpdateUIValue() {
    if (engine::Label* label = _uiValue.Get()) {
        label->SetText(std::to_string(_currentRocketCount) + "/" + std::to_string(_maxRocketCount));
    }
}

// The first rocket is due a full step after the battle starts. The count is left alone, so rockets
// charged earlier carry over.
void BayraktartController::OnBattleStarted() {
    _nextTime = GetEngine().GetTime().RealTime() + ChargeStep();
}

// Takes rockets still in the scene away together with their owner.
void BayraktartController::OnDestroy() {
    _rockets.Clear(GetScene());
}

// Goes on after the battle's end so that a pass already begun can finish. Charging comes before
// input and input before movement, so a rocket that completes the charge can be used by a press in
// the same frame, and the drone sets off in that frame too.
void BayraktartController::OnUpdate() {
    const IBattleManager* battle = _battleManager.Get();
    if (battle == nullptr || !(battle->IsBattleProcess() || battle->IsBattleEnded())) {
        return;
    }
    Charge();
    HandleInput();
    MoveBayraktar();
}

// Adds at most one rocket per call and starts the bar once per charge. Real time keeps the pace
// steady while the tutorial slows the game.
void BayraktartController::Charge() {
    engine::TweenManager& tweens = engine::TweenManager::Of(GetEngine());
    // Cleared by Deactivate, so the bar's tween starts once per charge and covers all of it: a
    // step of 20 seconds and three rockets give a drain of 60 seconds.
    if (!_barStarted) {
        if (engine::Image* bar = _uiValueBar.Get()) {
            _barTween.Kill();
            // The bar drains on the clock that charges the rockets.
            _barTween = tweens.FillAmount(*bar, 0.0f, ChargeStep() * static_cast<float>(_maxRocketCount))
                            .SetEase(engine::Ease::Linear)
                            .SetUpdate(true);
        }
        _barStarted = true;
    }
    const float now = GetEngine().GetTime().RealTime();
    if (now < _nextTime) {
        return;
    }
    if (_currentRocketCount + 1 <= _maxRocketCount) {
        ++_currentRocketCount;
        UpdateUIValue();
        // Reached once per charge, because a full count stops the increment above.
        if (_currentRocketCount == _maxRocketCount) {
            if (!User::BayraktarShown() && IsTutorialLevel()) {
                if (BayractarTutor* tutor = _tutor.Get()) {
                    tutor->Activate();
                }
            }
            // An upgrade during a pass raises the limit, so the charge can fill while the drone is
            // still flying; the ready light stays off then.
            if (!_isProcess && _backLight) {
                engine::Transform& light = _backLight->GetTransform();
                tweens.Kill(light);
                light.SetLocalScale(glm::vec3(1.0f));
                tweens.Scale(light, BackLightScale, PulseDuration)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true);
            }
            if (_uiRoot) {
                engine::Transform& root = _uiRoot->GetTransform();
                // Ends a punch still running on the root before a new one starts, so that two do
                // not work on its scale together.
                tweens.Kill(root, true);
                tweens.PunchScale(root, glm::vec3(ReadyPunch), PulseDuration, 1, 1.0f).SetUpdate(true);
            }
        }
    }
    // Counted from now and not from the time that was due, so a long frame brings no burst of
    // rockets: due at 10.0, noticed at 10.4 with a step of 5, the next comes at 15.4. The step is
    // worked out anew, so an upgrade changes the pace from here on.
    _nextTime = now + ChargeStep();
}

// Needs a full charge, a level that has the drone and the tutor's permission. The count stays full
// during the pass, so a further press may move the aim while the drone is flying.
bool BayraktartController::CanStrike() const {
    return _currentRocketCount == _maxRocketCount && IsLevelGateOpen() && _canActivate;
}

void BayraktartController::HandleInput() {
    const engine::Input& input = GetEngine().GetInput();
    if (!input.WentDown() || !CanStrike()) {
        return;
    }
    // A press on the drone button (or any control) is the UI's: the button aims by itself.
    if (const engine::EventSystem* events = _eventSystem.Get();
        events != nullptr && events->IsActiveAndEnabled() &&
        events->RaycastTopmost(input.Position()) != nullptr) {
        return;
    }
    const engine::Camera* camera = _camera.Get();
    if (camera == nullptr) {
        return;
    }
    // The aim is the point where a ray through the press meets the physics world; a press that
    // hits nothing there is ignored and costs no charge.
    const auto hit =
        engine::PhysicsWorld::Of(GetEngine()).Raycast(camera->ScreenPointToRay(input.Position()));
    if (!hit) {
        return;
    }
    Strike(hit->point);
}

// Takes a ready world position, so there is no UI test and no ray as in HandleInput.
void BayraktartController::ForceHandleInput(glm::vec3 position) {
    if (!CanStrike()) {
        return;
    }
    Strike(position);
}

// Takes x and z from the aim and the height from the marker: an aim of (3, 0, 2) with the marker
// at height 0.5 gives a _tapPoint of (3, 0.5, 2). Damage is later measured from that point.
void BayraktartController::Strike(glm::vec3 aim) {
    if (engine::Image* bar = _uiValueBar.Get()) {
        // The drain has to be killed before the bar is filled, or it would pull the bar down again
        // on its next update.
        _barTween.Kill();
        bar->SetFillAmount(1.0f);
    }
    float markerY = aim.y;
    if (engine::GameObject* marker = _aimSprite.Get()) {
        marker->SetActive(true);
        markerY = marker->GetTransform().Position().y;
        marker->GetTransform().SetPosition({aim.x, markerY, aim.z});
    }
    _tapPoint = {aim.x, markerY, aim.z};
    Activate();
    SetupStartPos();
}

void BayraktartController::Activate() {
    SetTrails(true);
    _isProcess = true;
    StopPulse();
    if (engine::GameObject* marker = _aimSprite.Get()) {
        engine::TweenManager& tweens = engine::TweenManager::Of(GetEngine());
        engine::Transform& transform = marker->GetTransform();
        // A second strike during the pass restarts the pulse instead of stacking another one.
        tweens.Kill(transform);
        transform.SetLocalScale(glm::vec3(1.0f));
        tweens.Scale(transform, AimPulseScale, AimPulseDuration).SetLoops(-1, engine::LoopType::Yoyo);
    }
    // The tutor listens to this event and ends its lesson, which brings the time scale back to 1
    // for the pass.
    OnBayraktarActivated.Invoke();
    UpdateUIValue();
    Analytics::BayraktarActivated();
}

// Puts the drone and its end point on the aim's z, so the flight passes over the aim without
// drifting sideways. Their x and y are kept.
void BayraktartController::SetupStartPos() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    transform.SetPosition({position.x, position.y, _tapPoint.z});
    if (engine::Transform* end = _endTransform.Get()) {
        const glm::vec3 endPosition = end->Position();
        end->SetPosition({endPosition.x, endPosition.y, _tapPoint.z});
    }
}

void BayraktartController::MoveBayraktar() {
    engine::Transform* end = _endTransform.Get();
    if (!_isProcess || end == nullptr) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    const float speed = config != nullptr ? config->bayraktarSpeed : 0.0f;
    const float step = speed * GetEngine().GetTime().FrameTime();
    const glm::vec3 position = transform.Position();
    const glm::vec3 target = end->Position();
    // The last step lands exactly on the target: with 0.3 left and a step of 0.5 the drone is set
    // on it. Deactivate relies on this to see that the pass is over.
    transform.SetPosition(
        engine::Distance(position, target) <= step ? target : engine::MoveTowards(position, target, step));
    // Just the distance along x counts, since SetupStartPos has already lined up z. The
    // _isShooting flag lets the rockets go once per pass, though the drone stays in range for
    // several frames.
    if (std::abs(transform.Position().x - _tapPoint.x) <= ShootDistance && !_isShooting) {
        _isShooting = true;
        if (_aimSprite) {
            // The marker is hidden at launch but keeps its position, which the shots still read
            // for their destination.
            _aimSprite->SetActive(false);
        }
        for (int i = 0; i < _currentRocketCount; ++i) {
            StartRoutine(SpecialShootRoutine(i));
        }
    }
    Deactivate();
}

// Fires one rocket; `index` picks its launch point and its place in the row. Without a template or
// launch points nothing is fired, and without a level the rocket still flies but carries 0 damage.
engine::Routine BayraktartController::SpecialShootRoutine(int index) {
    const ProjectileTemplate* rocket = User::IsBayraktarUpgraded() ? _model2Rocket : _rocketTemplate;
    const IBattleManager* battle = _battleManager.Get();
    const Level* level = battle != nullptr ? battle->CurrentLevel() : nullptr;
    if (rocket != nullptr && !_launchPoints.empty()) {
        // The launch points are used in turn: with two of them, rockets 0, 1 and 2 leave from
        // points 0, 1 and 0.
        engine::Transform* launch = _launchPoints[static_cast<size_t>(index) % _launchPoints.size()].Get();
        const glm::vec3 from = launch != nullptr ? launch->Position() : GetTransform().Position();
        Arrow* arrow = _rockets.Spawn(GetScene(), *rocket, _assetsManager.Get(), from,
                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        const float damage = level != nullptr ? level->bayraktarDamage : 0.0f;
        const glm::vec3 aim = _aimSprite ? _aimSprite->GetTransform().Position() : _tapPoint;
        const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
        const float stepSize = config != nullptr ? config->bayraktarRocketStepSize : 0.0f;
        const float spread = GetEngine().GetRandom().Range(-RocketSpread, RocketSpread);
        // On the floor, not at the marker's height above it (nor under it).
        const glm::vec3 destination{aim.x + static_cast<float>(index) * stepSize, _groundHeight,
                                    aim.z + spread};
        // A rocket may land after the controller is gone, so its callback checks a Ref. The damage
        // is copied at launch and does not change if the level does.
        engine::Ref<BayraktartController> self(this);
        arrow->Shoot(
            [self, damage] {
                if (self) {
                    self->DamageNearUnits(damage);
                }
            },
            destination, _particleManager.Get(), User::IsBayraktarUpgraded());
    }
    co_await engine::NextFrame();
}

// Runs once for every landing rocket and measures from _tapPoint, not from where that rocket came
// down. An enemy in range is therefore hit by each of them: three rockets of 10 damage take 30.
void BayraktartController::DamageNearUnits(float damage) {
    // Every rocket is heard where it lands, whether or not it hits anyone.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundType::Damage);
    }
    IBattleManager* battle = _battleManager.Get();
    if (battle == nullptr || battle->GetGameConfig() == nullptr) {
        return;
    }
    const float radius = battle->GetGameConfig()->bayraktaraueDamageDistance;
    // Gathered first: a kill takes the unit out of the battle manager's list.
    std::vector<engine::Ref<BattleUnit>> near;
    for (const auto& enemy : battle->GetEnemies()) {
        if (enemy && engine::Distance(enemy->Positon(), _tapPoint) <= radius) {
            near.push_back(enemy);
        }
    }
    for (const auto& enemy : near) {
        // Tested again at the moment of the hit, because an earlier hit in this loop may have
        // changed who is still there or alive.
        if (enemy && enemy->IsAllive()) {
            enemy->TakeDamage(damage);
        }
    }
}

// Called after each move and does nothing until the drone has reached its end point; the limit is
// a squared distance, so 1e-10 stands for 0.00001 units. _tapPoint is left as it is, because
// rockets still in the air measure their damage from it.
void BayraktartController::Deactivate() {
    engine::Transform* end = _endTransform.Get();
    if (end == nullptr || engine::SqrDistance(GetTransform().Position(), end->Position()) >= 1e-10f) {
        return;
    }
    _isProcess = false;
    SetTrails(false);
    GetTransform().SetPosition(_startPosition);
    _isShooting = false;
    if (engine::GameObject* marker = _aimSprite.Get()) {
        engine::TweenManager::Of(GetEngine()).Kill(marker->GetTransform());
        marker->GetTransform().SetLocalScale(glm::vec3(1.0f));
        marker->SetActive(false);
    }
    // The charge is spent here and not at launch, so the time of the pass adds nothing to the next
    // one.
    _currentRocketCount = 0;
    if (engine::Image* bar = _uiValueBar.Get()) {
        _barTween.Kill();
        bar->SetFillAmount(1.0f);
    }
    // Lets Charge start a new drain on its next call, from the full bar set above.
    _barStarted = false;
    UpdateUIValue();
    // The next rocket takes a full step from the end of the pass, whatever was left of the old
    // one.
    _nextTime = GetEngine().GetTime().RealTime() + ChargeStep();
}

void BayraktartController::SetTrails(bool enabled) {
    for (const auto& trail : _trails) {
        if (trail) {
            trail->SetEnabled(enabled);
        }
    }
}

// Setting the scale back matters as well as the kill: a pulse stopped halfway would leave the
// light enlarged.
void BayraktartController::StopPulse() {
    if (_backLight) {
        engine::TweenManager::Of(GetEngine()).Kill(_backLight->GetTransform());
        _backLight->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

}  // namespace game
