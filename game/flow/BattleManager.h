#pragma once
// Owns one level from scene start to reload: set-up, the idle hint, battle start and end, rewards.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/services/IBattleManager.h"

namespace engine {
class EventSystem;
class NavAgent;
}  // namespace engine

namespace game {

class AssetsManager;
class BattleUnit;
class BayaktarUpgradeWindow;
class BonusDinoControll;
class DeletingSell;
class EnvironnementChangeControll;
class FreeUnitPopup;
class GridArrowHelper;
class GridController;
class ILocationProvider;
class InputProvider;
class IUnitService;
class MergedUnit;
class MergeHelper;
class ParticleManager;
class SimpleCameraMove;
class TutorialController;
class UIBattleBarHp;
class UIControll;
class UnitsProvider;
class WinWindow;
struct GameConfig;
struct Level;
struct LevelsData;
struct Unit;

// The fighter templates and other scene references the battle manager is given in the scene.
struct BattleManagerScene {
    GridController* enemyGrid = nullptr;
    const LevelsData* levelsData = nullptr;
    engine::Prefab battleUnitTemplateMelee;
    engine::Prefab battleUnitTemplateRange;
    WinWindow* winWindow = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    UIBattleBarHp* uiBattleBar = nullptr;
    engine::GameObject* uiBayraktart = nullptr;
    FreeUnitPopup* freeUnitPopup = nullptr;
    BayaktarUpgradeWindow* bayaktarUpgradeWindow = nullptr;
    engine::GameObject* afkScreen = nullptr;
    const GameConfig* gameConfig = nullptr;
    UIControll* uiControll = nullptr;
    DeletingSell* deletingSell = nullptr;
    InputProvider* inputProvider = nullptr;
    // A battle in which no fighter has been hit for this long (game time) can no longer be finished by
    // fighting; it is decided by the health bar instead.
    float stalemateSeconds = 20.0f;
};

// Its static events (`OnBattleStart`, `OnBattleEnd`, `UnitCountChanged`) are the contract's.
class BattleManager : public engine::Component, public IBattleManager {
public:
    static constexpr float AfkDelay = 2.5f;
    static constexpr float EndDelay = 1.5f;
    // Made ready in the lobby for what runs from the start to the result window, beyond what already
    // runs: routines, and tweens besides one for each fighter.
    static constexpr int BattleRoutines = 8;
    static constexpr int BattleTweens = 16;

    // Set when the battle ends; stays set until the scene reloads.
    bool isBattleEnded = false;

    void SetSceneReferences(BattleManagerScene scene);

    const LevelsData* GetLevelsData() const { return _levelsData; }
    InputProvider* GetInputProvider() const override { return _inputProvider.Get(); }
    const GameConfig* GetGameConfig() const override { return _gameConfig; }
    int TotalEnemyEnemiesHp() const override { return _totalEnemyHP; }
    int TotalAllyHp() const { return _totalAllyHP; }
    bool IsBattleProcess() const override { return _isBattleProcess; }
    bool IsBattleEnded() const override { return isBattleEnded; }
    // The level at the profile's level index (the one being played, also after a win advanced it).
    const Level* CurrentLevel() const override;
    int CurrentLevelIndex() const { return _currentLevel; }
    float ResultReward() const { return _resultReward; }
    // The last battle ran out of time (nobody was hit for the stalemate pause) instead of being fought out.
    bool IsTimeUp() const { return _isTimeUp; }
    // In placement order / the order they were added.
    const std::vector<engine::Ref<BattleUnit>>& GetEnemies() const override { return _battleEnemiesUnits; }
    const std::vector<engine::Ref<BattleUnit>>& GetAlly() const override { return _battleAllyUnits; }

    void StartBattle() override;
    // A landing, a sale or a reveal of a new kind is still under way: the lobby does not start the
    // battle until it is over, or a sold unit would fight and a card would cover the battle.
    bool IsBoardSettling() const override;
    void AddAllyUnit(BattleUnit* battleUnit) override;
    void CreateEnemyByName(std::string_view name) override;
    void RemoveAllUnits() override;
    glm::vec3 GetMaxEnemyPos() const override;
    bool CanShowBayracktarUpgrade() const;

    void OnCountUnitChanged(MergedUnit* removedUnit) override;
    void AddReward(float rewardValue) override { _resultReward += rewardValue; }
    void OnDamageReceived(BattleUnit* battleUnit, float damage) override;
    bool HasMatch() const;
    MergedUnit* FindMinimumUnit() const;

protected:
    void OnCreate() override;
    void OnInject(const engine::Container& container) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool NeedExpandGrid() const;
    void ExpandGrids();
    void SetupLevelEnemies();
    void SetupLocation();
    void SetOverrides();
    void TryDropFreeUnit();
    BattleUnit* CreateEnemy(const Unit& kind, glm::vec3 position);
    // Sizes what the battle's shots, hits and deaths use (each ranged fighter's shots, the sound and
    // effect players) from the armies as they stand, so the fight builds none of it.
    void ReserveForBattle();
    // In the lobby, once the board has settled: places the fighters' agents in the crowd ahead of the
    // start (searching the mesh for 30 agents is a good part of a frame), again whenever one moved.
    void PlaceFightersAhead();
    void EndBattle(bool isLoose);
    // Ends a battle nobody can finish: the player wins when their army keeps the larger share of its
    // health, as the health bar shows it, and loses otherwise (a held line is the defender's).
    void EndStalemate();
    static float HealthOf(const std::vector<engine::Ref<BattleUnit>>& army, bool left);
    void RefreshRemovalHints();
    engine::Routine AfkRoutine();
    engine::Routine EndRoutine(bool isLoose, float delay);
    void OnResult(bool won, float extra);

    engine::Ref<AssetsManager> _assetsManager;
    engine::Ref<BonusDinoControll> _bonusDinoControll;
    engine::Ref<ILocationProvider> _locationProvider;
    engine::Ref<EnvironnementChangeControll> _environnementChangeControll;
    engine::Ref<GridArrowHelper> _gridArrowHelper;
    engine::Ref<UnitsProvider> _unitsProvider;
    engine::Ref<IUnitService> _unitService;
    engine::Ref<TutorialController> _tutorialController;
    engine::Ref<ParticleManager> _particleManager;
    engine::Ref<SimpleCameraMove> _simpleCameraMove;
    engine::Ref<MergeHelper> _mergeHelper;

    engine::Ref<GridController> _enemyGrid;
    const LevelsData* _levelsData = nullptr;
    engine::Prefab _battleUnitTemplateMelee;
    engine::Prefab _battleUnitTemplateRange;
    engine::Ref<WinWindow> _winWindow;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<UIBattleBarHp> _uiBattleBar;
    engine::Ref<engine::GameObject> _uiBayraktart;
    engine::Ref<FreeUnitPopup> _freeUnitPopup;
    engine::Ref<BayaktarUpgradeWindow> bayaktarUpgradeWindow;
    engine::Ref<engine::GameObject> _afkScreen;
    const GameConfig* _gameConfig = nullptr;
    engine::Ref<UIControll> _uiControll;
    engine::Ref<DeletingSell> _deletingSell;
    engine::Ref<InputProvider> _inputProvider;

    std::vector<engine::Ref<BattleUnit>> _battleEnemiesUnits;
    std::vector<engine::Ref<BattleUnit>> _battleAllyUnits;
    int _currentLevel = 0;
    float _resultReward = 0.0f;
    bool _isBattleProcess = false;
    int _totalEnemyHP = 0;
    int _totalAllyHP = 0;
    float _stalemateSeconds = 20.0f;
    bool _isTimeUp = false;
    float _lastHitTime = 0.0f;
    // The health each army took into the battle, for the stalemate's shares: units merged away or sold in
    // the lobby never fought, so they are no health lost (the totals above, which fill the bar, keep them).
    float _allyHealthFielded = 0.0f;
    float _enemyHealthFielded = 0.0f;
    bool _reservedForArmies = false;  // the battle's players are sized for the armies as they stand
    // The fighters' agents are placed in the crowd ahead for the start, in the order it enables them.
    bool _placedAhead = false;
    std::vector<engine::NavAgent*> _aheadOrder;
};

}  // namespace game
