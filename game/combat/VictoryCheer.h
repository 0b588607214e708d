#pragma once
// The short win beat: when the player's army wins, its survivors jump for joy in the moments before the
// result window opens. A look only: it moves the models, never a unit, and its scatter draws from a
// stream of its own, so it changes no battle and no replay.

#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"

namespace game {

class GameUnit;
class IBattleManager;

class VictoryCheer : public engine::Component {
public:
    // Within the wait before the result window.
    static constexpr float Seconds = 1.2f;
    static constexpr float JumpHeight = 0.6f;
    static constexpr float JumpsPerSecond = 2.5f;

    bool IsCheering() const { return _age < Seconds && !_cheerers.empty(); }

protected:
    void OnInject(const engine::Container& container) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    struct Cheerer {
        engine::Ref<GameUnit> model;
        float restY = 0.0f;
        float phase = 0.0f;
    };
    void OnBattleEnd();

    engine::Ref<IBattleManager> _battleManager;
    engine::Subscription _onBattleEnd;
    std::vector<Cheerer> _cheerers;
    std::minstd_rand _looks{0xc4ee5};
    float _age = 0.0f;
};

}  // namespace game
