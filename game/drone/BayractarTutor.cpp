/*
 * Runs the drone lesson as two routines side by side: one points the finger at a living enemy and
 * then permits the strike, the other eases the time scale down to _timeScaleValue. The drone
 * controller starts it through Activate when a charge completes on the tutorial level. A strike,
 * the battle's end or a controller that can no longer start leads to ForceStop, which undoes the
 * slow-down and hides the finger and title. The time scale is engine-wide, so a way out of the
 * lesson that skips ForceStop would leave the game slow.
 */
#include "game/drone/BayractarTutor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BattleUnit.h"
#include "game/content/GameConfig.h"
#include "game/drone/BayraktartController.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"

namespace game {

namespace {
constexpr float FingerGrowDuration = 2.0f;
constexpr float FingerPulseScale = 1.1f;
constexpr float FingerPulseDuration = 0.8f;
const glm::vec3 FingerTilt{20.0f, 20.0f, 0.0f};
// The easing gets ever slower near its target, so it counts as arrived within this distance.
constexpr float TimeScaleTolerance = 0.01f;
// Share of the remaining gap closed per second of frame time, before clamping.
constexpr float TimeScaleApproach = 10.0f;
}  // namespace

void BayractarTutor::SetSceneReferences(const BayractarTutorScene& scene) {
    _timeScaleValue = scene.timeScaleValue;
    _finger = scene.finger;
    _uiBayraktarRoot = scene.uiBayraktarRoot;
    _title = scene.title;
    _parentRect = scene.parentRect;
    _bayraktartController = scene.bayraktartController;
    _battleManager = scene.battleManager;
}

void BayractarTutor::OnEnable() {
    _activated =
        BayraktartController::OnBayraktarActivated.Subscribe(this, &BayractarTutor::OnBayraktarActivated);
    _battleStart = IBattleManager::OnBattleStart.Subscribe(this, &BayractarTutor::OnBattleStarted);
    _battleEnd = IBattleManager::OnBattleEnd.Subscribe(this, &BayractarTutor::OnBattleEnded);
}

// Dropping the subscriptions keeps strikes and battle events from reaching a disabled tutor;
// OnEnable makes them anew.
void BayractarTutor::OnDisable() {
    _activated.Reset();
    _battleStart.Reset();
    _battleEnd.Reset();
}

// The profile stores an index from 0 and the config counts levels from 1, so index 2 is level 3.
int BayractarTutor::LevelNumber() const {
    return User::GetLevel() + 1;
}

// Gives 0 without a config. Level numbers start at 1, so no level then counts as the tutorial and
// OnStart leaves the strike permitted.
int BayractarTutor::TutorLevel() const {
    const IBattleManager* battle = _battleManager.Get();
    const GameConfig* config = battle != nullptr ? battle->GetGameConfig() : nullptr;
    return config != nullptr ? config->lvlToBayraktarTutor : 0;
}

void BayractarTutor::OnStart() {
    if (_uiBayraktarRoot) {
        _uiBayraktarRoot->SetActive(false);
    }
    if (BayraktartController* controller = _bayraktartController.Get()) {
        // Only the tutorial level waits for the lesson. A player who left that level without a strike
        // still gets a working drone on the levels after it.
        controller->SetCanActivate(User::BayraktarShown() || LevelNumber() != TutorLevel());
    }
}

void BayractarTutor::OnBattleStarted() {
    if (_uiBayraktarRoot) {
        _uiBayraktarRoot->SetActive(LevelNumber() >= TutorLevel());
    }
}

void BayractarTutor::Activate() {
    const IBattleManager* battle = _battleManager.Get();
    // A charge that completes after the battle's end has nobody to point at, and the battle-end stop
    // that restores the time scale has already run.
    if (_running || battle == nullptr || !battle->IsBattleProcess()) {
        return;
    }
    const bool anyEnemy = std::any_of(battle->GetEnemies().begin(), battle->GetEnemies().end(),
                                      [](const auto& enemy) { return enemy && enemy->IsAllive(); });
    if (!anyEnemy) {
        return;
    }
    // Set before the routines start, so a further Activate is refused until ForceStop clears it.
    // Both routines may run out earlier without ending the lesson.
    _running = true;
    _mainRoutine = StartRoutine(MainActivateRoutine());
    _timeRoutine = StartRoutine(TimeRoutine());
}

// Picks a random living enemy, points at it and permits the strike after the delay. The raw
// pointers are used before the wait only; the position is copied, so the finger stays where the
// enemy stood even if it moves or dies.
engine::Routine BayractarTutor::MainActivateRoutine() {
    std::vector<const BattleUnit*> enemies;
    if (const IBattleManager* battle = _battleManager.Get()) {
        for (const auto& enemy : battle->GetEnemies()) {
            if (enemy && enemy->IsAllive()) {
                enemies.push_back(enemy.Get());
            }
        }
    }
    if (enemies.empty()) {
        co_return;
    }
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(enemies.size()));
    const glm::vec3 target = enemies[static_cast<size_t>(pick)]->Positon();
    if (_title) {
        _title->SetActive(true);
    }
    engine::RectTransform* finger = _finger.Get();
    const engine::RectTransform* parent = _parentRect.Get();
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (finger != nullptr && parent != nullptr && camera != nullptr) {
        // Turns screen pixels into the parent's units, measured from its middle. With a parent
        // 1080 wide on a 540 pixel screen, x = 405 becomes 405 * 2 - 540 = 270, right of the
        // centre.
        const glm::vec3 screen = camera->WorldToScreenPoint(target);
        const glm::vec2 size = parent->Rect().Size();
        const glm::vec2 pixels(camera->PixelSize());
        finger->SetAnchoredPosition(
            {screen.x * (size.x / pixels.x) - 0.5f * size.x, screen.y * (size.y / pixels.y) - 0.5f * size.y});
        finger->GetGameObject().SetActive(true);
        // The finger keeps its pace while the battle is slowed.
        engine::TweenManager& tweens = engine::TweenManager::Of(GetEngine());
        engine::Transform& transform = finger->GetTransform();
        tweens.Scale(transform, 1.0f, FingerGrowDuration).SetUpdate(true);
        tweens.Scale(transform, FingerPulseScale, FingerPulseDuration)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
        tweens.Rotate(transform, FingerTilt, FingerPulseDuration)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUpdate(true);
    }
    // This is game time, so the slow-down stretches it: at a time scale of 0.3, the 0.2 seconds
    // last about 0.67 real seconds.
    co_await engine::WaitSeconds(PermissionDelay);
    _mainRoutine = {};
    if (BayraktartController* controller = _bayraktartController.Get()) {
        controller->SetCanActivate(true);
    }
}

engine::Routine BayractarTutor::TimeRoutine() {
    engine::Time& time = GetEngine().GetTime();
    while (true) {
        float scale = time.TimeScale();
        if (std::abs(scale - _timeScaleValue) <= TimeScaleTolerance) {
            break;
        }
        // With a frame time of 0.02 the share is 0.2, so a scale of 1 heading for 0.3 goes to 0.86
        // and then to 0.748. The clamp makes a frame longer than 0.1 seconds land on the target
        // instead of overshooting it.
        scale += (_timeScaleValue - scale) * std::clamp(TimeScaleApproach * time.FrameTime(), 0.0f, 1.0f);
        time.SetTimeScale(scale);
        const BayraktartController* controller = _bayraktartController.Get();
        if (controller != nullptr && !controller->CanStart()) {
            // Not stopped from here: the stop ends the routines, this one among them.
            _timeRoutine = {};
            ForceStop();
            co_return;
        }
        co_await engine::NextFrame();
    }
    _timeRoutine = {};
}

// Also called when no lesson is running, since every strike and battle end comes here; it then
// just sets the normal time scale and hides what is already hidden.
void BayractarTutor::ForceStop() {
    if (_mainRoutine) {
        StopRoutine(_mainRoutine);
        _mainRoutine = {};
    }
    if (_timeRoutine) {
        StopRoutine(_timeRoutine);
        _timeRoutine = {};
    }
    _running = false;
    GetEngine().GetTime().SetTimeScale(1.0f);
    if (engine::RectTransform* finger = _finger.Get()) {
        engine::TweenManager::Of(GetEngine()).Kill(finger->GetTransform(), true);
        finger->GetGameObject().SetActive(false);
    }
    if (_title) {
        _title->SetActive(false);
    }
}

void BayractarTutor::OnBayraktarActivated() {
    ForceStop();
    // From now on the controller no longer starts the lesson, and OnStart permits the strike at
    // once.
    User::SetBayraktarShown(true);
}

void BayractarTutor::OnBattleEnded() {
    ForceStop();
}

}  // namespace game
