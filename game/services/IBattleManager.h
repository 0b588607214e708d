#pragma once
// What the board, the fighters, the drone and the windows see of the battle: its state, commands, events.

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class BattleUnit;
class InputProvider;
class MergedUnit;
struct GameConfig;
struct Level;

class IBattleManager {
public:
    static engine::Event<> OnBattleStart;
    static engine::Event<> OnBattleEnd;
    static engine::Event<> UnitCountChanged;

    virtual ~IBattleManager() = default;

    virtual bool IsBattleProcess() const = 0;
    // Set when the battle ends; stays set until the scene reloads.
    virtual bool IsBattleEnded() const = 0;
    // A landing, a sale or a reveal of a new kind is still under way.
    virtual bool IsBoardSettling() const = 0;
    // The level being played.
    virtual const Level* CurrentLevel() const = 0;
    virtual const GameConfig* GetGameConfig() const = 0;
    virtual InputProvider* GetInputProvider() const = 0;
    virtual int TotalEnemyEnemiesHp() const = 0;
    // In placement order / the order they were added.
    virtual const std::vector<engine::Ref<BattleUnit>>& GetEnemies() const = 0;
    virtual const std::vector<engine::Ref<BattleUnit>>& GetAlly() const = 0;
    virtual glm::vec3 GetMaxEnemyPos() const = 0;

    virtual void StartBattle() = 0;
    virtual void AddAllyUnit(BattleUnit* battleUnit) = 0;
    virtual void CreateEnemyByName(std::string_view name) = 0;
    virtual void RemoveAllUnits() = 0;
    virtual void OnCountUnitChanged(MergedUnit* removedUnit) = 0;
    virtual void AddReward(float rewardValue) = 0;
    virtual void OnDamageReceived(BattleUnit* battleUnit, float damage) = 0;
};

}  // namespace game
