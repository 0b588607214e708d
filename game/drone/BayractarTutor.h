#pragma once
// The drone's first lesson on its level: slows the game, points a finger at an enemy and only then lets
// the player call the strike; the first strike ends it for good. Also shows the drone's UI in battle.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Subscription.h"

namespace engine {
class RectTransform;
}

namespace game {

class IBattleManager;
class BayraktartController;

struct BayractarTutorScene {
    float timeScaleValue = 0.3f;
    engine::RectTransform* finger = nullptr;
    engine::GameObject* uiBayraktarRoot = nullptr;
    engine::GameObject* title = nullptr;
    engine::RectTransform* parentRect = nullptr;
    BayraktartController* bayraktartController = nullptr;
    IBattleManager* battleManager = nullptr;
};

class BayractarTutor : public engine::Component {
public:
    // The finger waits this long (game time) before the strike is allowed.
    static constexpr float PermissionDelay = 0.2f;

    void SetSceneReferences(const BayractarTutorScene& scene);

    // Starts the lesson: the finger and the slow-down. Only during a battle with an enemy to point at.
    void Activate();
    bool IsRunning() const { return _running; }
    float TimeScaleValue() const { return _timeScaleValue; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    bool IsTutorialDone() const;
    int LevelNumber() const;
    int TutorLevel() const;
    void OnBattleStarted();
    void OnBattleEnded();
    void OnBayraktarActivated();
    engine::Routine MainActivateRoutine();
    engine::Routine TimeRoutine();
    void ForceStop();

    float _timeScaleValue = 0.3f;
    engine::Ref<engine::RectTransform> _finger;
    engine::Ref<engine::GameObject> _uiBayraktarRoot;
    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::RectTransform> _parentRect;
    engine::Ref<BayraktartController> _bayraktartController;
    engine::Ref<IBattleManager> _battleManager;
    engine::RoutineHandle _timeRoutine;
    engine::RoutineHandle _mainRoutine;
    bool _running = false;
    engine::Subscription _activated;
    engine::Subscription _battleStart;
    engine::Subscription _battleEnd;
};

}  // namespace game
