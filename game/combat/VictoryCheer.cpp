/*
 * Makes the surviving allies' models hop for a short while once a battle ends with no living
 * enemy. The end event gathers the models with their rest heights and random delays; each update
 * then sets their height from the shared age, and the last one puts them back and empties the
 * list.
 */
#include "game/combat/VictoryCheer.h"

#include <cmath>

#include "engine/core/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/combat/BattleUnit.h"
#include "game/profile/User.h"
#include "game/services/IBattleManager.h"
#include "game/units/GameUnit.h"

namespace game {

void VictoryCheer::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
}

void VictoryCheer::OnEnable() {
    // Room for a whole board of survivors, so the battle's end takes nothing from the heap.
    _cheerers.reserve(User::SellCount);
    _onBattleEnd = IBattleManager::OnBattleEnd.Subscribe(this, &VictoryCheer::OnBattleEnd);
}

void VictoryCheer::OnDisable() {
    _onBattleEnd.Reset();
}

void VictoryCheer::OnBattleEnd() {
    const IBattleManager* battle = _battleManager.Get();
    if (battle == nullptr) {
        return;
    }
    for (const auto& enemy : battle->GetEnemies()) {
        if (enemy && enemy->IsAllive()) {
            return;  // not a win
        }
    }
    std::uniform_real_distribution<float> phase(0.0f, 0.35f);
    // Clearing keeps the capacity reserved in OnEnable.
    _cheerers.clear();
    for (const auto& ally : battle->GetAlly()) {
        if (ally && ally->IsAllive()) {
            if (GameUnit* model = ally->GetGameUnit()) {
                _cheerers.push_back({model, model->GetTransform().LocalPosition().y, phase(_looks)});
            }
        }
    }
    _age = 0.0f;
}

void VictoryCheer::OnUpdate() {
    if (_cheerers.empty()) {
        return;
    }
    _age += GetEngine().GetTime().FrameTime();
    // Worked out before the loop, so the final pass sets every hop to 0 and lands the models at
    // their rest height.
    const bool done = _age >= Seconds;
    for (const Cheerer& cheerer : _cheerers) {
        GameUnit* model = cheerer.model.Get();
        if (model == nullptr) {
            continue;
        }
        // Holds a model on the ground until its own delay has passed.
        const float t = std::max(0.0f, _age - cheerer.phase);
        // The absolute value turns each half wave into a hop: at 2.5 per second one lasts 0.4 s
        // and peaks at 0.6 after 0.2 s.
        const float hop = done ? 0.0f : JumpHeight * std::abs(std::sin(t * JumpsPerSecond * 3.14159265f));
        glm::vec3 at = model->GetTransform().LocalPosition();
        at.y = cheerer.restY + hop;
        model->GetTransform().SetLocalPosition(at);
    }
    if (done) {
        _cheerers.clear();
    }
}

}  // namespace game
