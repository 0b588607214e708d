/*
 * Runs a level from the lobby to its result: it fields the enemy army from the level data, keeps
 * the lists of both armies, and picks the winner when one list empties or no hit is reported for
 * too long. Fighters join through CreateEnemy and AddAllyUnit, which clear the flags that make
 * OnUpdate size the pools and place the agents again, and they leave through OnCountUnitChanged.
 * StartBattle raises _isBattleProcess, and EndBattle trades it for isBattleEnded. OnResult then
 * stores the progress and loads the scene again, so the next level starts from what was saved.
 */
#include "game/flow/BattleManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Container.h"
#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "game/board/DeletingSell.h"
#include "game/board/EnvironnementChangeControll.h"
#include "game/board/GridArrowHelper.h"
#include "game/board/GridController.h"
#include "game/board/InputProvider.h"
#include "game/board/MergeHelper.h"
#include "game/board/SimpleCameraMove.h"
#include "game/board/UnitsProvider.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/collection/UIControll.h"
#include "game/combat/BattleReservations.h"
#include "game/combat/BattleUnit.h"
#include "game/content/GameConfig.h"
#include "game/content/IUnitService.h"
#include "game/content/LevelsData.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/profile/User.h"
#include "game/services/Analytics.h"
#include "game/services/AudioManager.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/TutorialController.h"
#include "game/ui/UIBattleBarHp.h"
#include "game/ui/WinWindow.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"

namespace game {

namespace {
const glm::vec3 ExpandedGridScale{5.0f, 1.0f, 7.0f};
const glm::vec3 ExpandedEnemyGridPosition{-11.3f, 3.0120869f, 48.1f};
const glm::vec3 ExpandedPlayerGridPosition{11.2f, 3.0120869f, -36.2f};
// Levels from this index on are drawn at random once the last level has been won.
constexpr int FirstRandomLevel = 29;
}  // namespace

void BattleManager::SetSceneReferences(BattleManagerScene scene) {
    _enemyGrid = scene.enemyGrid;
    _levelsData = scene.levelsData;
    _battleUnitTemplateMelee = std::move(scene.battleUnitTemplateMelee);
    _battleUnitTemplateRange = std::move(scene.battleUnitTemplateRange);
    _winWindow = scene.winWindow;
    _eventSystem = scene.eventSystem;
    _uiBattleBar = scene.uiBattleBar;
    _uiBayraktart = scene.uiBayraktart;
    _freeUnitPopup = scene.freeUnitPopup;
    bayaktarUpgradeWindow = scene.bayaktarUpgradeWindow;
    _afkScreen = scene.afkScreen;
    _gameConfig = scene.gameConfig;
    _uiControll = scene.uiControll;
    _deletingSell = scene.deletingSell;
    _inputProvider = scene.inputProvider;
    _stalemateSeconds = scene.stalemateSeconds;
}

void BattleManager::OnCreate() {
    GetEngine().GetInput().SetMultiTouchEnabled(false);
    _battleEnemiesUnits.clear();
    _battleAllyUnits.clear();
}

void BattleManager::OnInject(const engine::Container& container) {
    _assetsManager = container.Resolve<AssetsManager>();
    _bonusDinoControll = container.Resolve<BonusDinoControll>();
    _locationProvider = container.Resolve<ILocationProvider>();
    _environnementChangeControll = container.Resolve<EnvironnementChangeControll>();
    _gridArrowHelper = container.Resolve<GridArrowHelper>();
    _unitsProvider = container.Resolve<UnitsProvider>();
    _unitService = container.Resolve<IUnitService>();
    _tutorialController = container.Resolve<TutorialController>();
    _particleManager = container.Resolve<ParticleManager>();
    _simpleCameraMove = container.Resolve<SimpleCameraMove>();
    _mergeHelper = container.Resolve<MergeHelper>();
}

// Follows the saved level, not _currentLevel, which EndBattle moves ahead on a win while the saved
// one waits for OnResult. The index is clamped, so with 40 levels a saved 45 reads entry 39.
// Callers must handle null, the answer when there are no levels.
const Level* BattleManager::CurrentLevel() const {
    if (_levelsData == nullptr || _levelsData->levels.empty()) {
        return nullptr;
    }
    const int index = std::clamp(User::GetLevel(), 0, static_cast<int>(_levelsData->levels.size()) - 1);
    return &_levelsData->levels[static_cast<size_t>(index)];
}

void BattleManager::OnStart() {
    if (_levelsData != nullptr && !_levelsData->levels.empty()) {
        User::ClampLevel(static_cast<int>(_levelsData->levels.size()));
    }
    // The grids grow before SetupLevelEnemies, because the enemies take their positions from the
    // enemy grid's cells.
    ExpandGrids();
    StartRoutine(AfkRoutine());
    // Copied after the clamp and before SetOverrides, which looks up the override's completion by
    // this index.
    _currentLevel = User::GetLevel();
    SetupLevelEnemies();
    SetupLocation();
    SetOverrides();
    TryDropFreeUnit();
    BayaktarUpgradeWindow* upgrade = bayaktarUpgradeWindow.Get();
    if (upgrade != nullptr && CanShowBayracktarUpgrade() && !upgrade->IsShowing()) {
        upgrade->Show(
            [this] {
                const Unit* drone = _unitService ? _unitService->GetBayraktarUpgrade() : nullptr;
                if (drone != nullptr && _uiControll) {
                    _uiControll->ShowNewUnitCallback(*drone, nullptr);
                }
            },
            nullptr);
    }
}

void BattleManager::OnUpdate() {
    // The battle, and its end until the result window is up, are drawn at the display's rate.
    if (_isBattleProcess || (isBattleEnded && !(_winWindow && _winWindow->IsShowing()))) {
        engine::DrawPacing::Of(GetEngine()).HoldFullRate();
    }
    // In the lobby, the frame after the armies changed (the level's set-up, a purchase, a merge).
    if (!_reservedForArmies && !_isBattleProcess && !isBattleEnded) {
        ReserveForBattle();
    }
    if (!_isBattleProcess && !isBattleEnded) {
        PlaceFightersAhead();
    }
    // StartBattle and each OnDamageReceived restart this clock, so it runs out only after
    // _stalemateSeconds of game time without a reported hit. EndStalemate drops _isBattleProcess,
    // which keeps the test from passing again on the next frame.
    if (_isBattleProcess && GetEngine().GetTime().GameTime() - _lastHitTime >= _stalemateSeconds) {
        EndStalemate();
    }
}

// With left set, sums the health the fighters still have; otherwise sums their full health.
// References that no longer resolve add nothing.
float BattleManager::HealthOf(const std::vector<engine::Ref<BattleUnit>>& army, bool left) {
    float health = 0.0f;
    for (const auto& ref : army) {
        if (const BattleUnit* unit = ref.Get()) {
            if (left) {
                // Floored at zero, so a fighter at -20 does not take 20 away from its comrades'
                // sum.
                health += std::max(0.0f, unit->Health());
            } else {
                health += unit->MaxHealth();
            }
        }
    }
    return health;
}

void BattleManager::EndStalemate() {
    // Each side's share of the health it took into the battle. A tie goes to the enemy: a player who did
    // no more harm than they took has not beaten the level, and a loss only repeats it.
    auto share = [](float left, float fielded) { return fielded > 0.0f ? left / fielded : 0.0f; };
    const float allies = share(HealthOf(_battleAllyUnits, true), _allyHealthFielded);
    const float enemies = share(HealthOf(_battleEnemiesUnits, true), _enemyHealthFielded);
    char line[128];
    std::snprintf(line, sizeof(line),
                  "BattleManager: nobody was hit for %g s; the battle goes to the army with more health left",
                  static_cast<double>(_stalemateSeconds));
    engine::Log::Info(line);
    // Set before the battle ends, because EndRoutine later hands it to the result window;
    // StartBattle clears it.
    _isTimeUp = true;
    // True means the player lost. Allies with 300 of 1000 left hold 0.3, and enemies with 200 of
    // 400 hold 0.5, so the allies lose even with more health in absolute terms.
    EndBattle(allies <= enemies);
}

void BattleManager::OnDestroy() {
    _battleEnemiesUnits.clear();
    _battleAllyUnits.clear();
}

// Called only from OnStart, while the saved flag is set in StartBattle. An army that earns the
// larger grid therefore fights on the old one and sees the new one after the next load.
void BattleManager::ExpandGrids() {
    if (!User::ExpandGrid()) {
        return;
    }
    if (_enemyGrid) {
        _enemyGrid->Expand(ExpandedGridScale, ExpandedEnemyGridPosition);
    }
    if (_locationProvider) {
        _locationProvider->Expand(ExpandedGridScale, ExpandedPlayerGridPosition);
    }
    if (_simpleCameraMove) {
        _simpleCameraMove->Set();
    }
}

bool BattleManager::NeedExpandGrid() const {
    if (_gameConfig == nullptr) {
        return false;
    }
    const Unit* melee = _gameConfig->expandGridUnitMelee;
    const Unit* range = _gameConfig->expandGridUnitRange;
    for (const auto& ref : _battleAllyUnits) {
        const BattleUnit* ally = ref.Get();
        if (ally == nullptr || ally->data == nullptr) {
            continue;
        }
        const Unit& kind = *ally->data;
        // One fitting ally is enough. It is measured only against the configured unit of its own
        // class, melee or ranged, and a configured unit left null switches off its half of the
        // test.
        if ((melee != nullptr && kind.IsUpwardUnit(melee) && kind.isRange == melee->isRange) ||
            (range != nullptr && kind.IsUpwardUnit(range) && kind.isRange == range->isRange)) {
            return true;
        }
    }
    return false;
}

// Returns null when the prefab or the grid is missing or when the prefab holds no fighter; in
// these cases neither the list nor the health total changes.
BattleUnit* BattleManager::CreateEnemy(const Unit& kind, glm::vec3 position) {
    const engine::Prefab& prefab = kind.isRange ? _battleUnitTemplateRange : _battleUnitTemplateMelee;
    if (!prefab || !_enemyGrid) {
        return nullptr;
    }
    engine::GameObject* object = GetScene().Instantiate(prefab, position);
    auto* unit = object->GetComponent<BattleUnit>();
    if (unit == nullptr) {
        engine::Log::Error("BattleManager: the fighter template " + prefab.name + " has no fighter");
        return nullptr;
    }
    if (const Level* level = CurrentLevel()) {
        // The level's scales go in before Create, and MaxHealth is read after both, so the total
        // below counts the fighter as it was set up.
        unit->SetStatScale(level->enemyHealthScale, level->enemyDamageScale);
    }
    unit->Create(kind, _enemyGrid.Get(), this, true, _assetsManager.Get(), _particleManager.Get(),
                 _locationProvider.Get(), false);
    _battleEnemiesUnits.emplace_back(unit);
    // The fraction is dropped: a fighter with 150.7 health adds 150. RemoveAllUnits subtracts with
    // the same cast, so the two cancel as long as the full health has not changed in between.
    _totalEnemyHP += static_cast<int>(unit->MaxHealth());
    // Only flags are cleared here, so a whole level's enemies created in one frame cost one
    // reservation and one placement in OnUpdate, not one for each fighter.
    _reservedForArmies = false;
    _placedAhead = false;
    return unit;
}

void BattleManager::SetupLevelEnemies() {
    const Level* level = CurrentLevel();
    if (level == nullptr || !_enemyGrid) {
        return;
    }
    for (const LevelUnit& entry : level->enemies) {
        if (entry.unit != nullptr) {
            CreateEnemy(*entry.unit, _enemyGrid->GetSellPosition(entry.sellNumber));
        }
    }
}

void BattleManager::SetupLocation() {
    const Level* level = CurrentLevel();
    if (level != nullptr && _environnementChangeControll) {
        _environnementChangeControll->Change(level->environnementType);
    }
}

// The balance and costs are written again on each load of the level until EndBattle marks the
// override complete on a win, so a retry after a loss starts from the same money.
void BattleManager::SetOverrides() {
    const Level* level = CurrentLevel();
    if (level == nullptr || !level->needOverride || User::IsOverrideComplete(_currentLevel)) {
        return;
    }
    User::SetBalance(level->overrideBalance);
    User::SetMeleeCost(level->overrideMeleeCost);
    User::SetRangeCost(level->overrideRangeCost);
    // Raised although no unit came or went, so its listeners run with the new balance and costs
    // already stored.
    UnitCountChanged.Invoke();
}

void BattleManager::TryDropFreeUnit() {
    const Level* level = CurrentLevel();
    if (level == nullptr || !level->dropFree || level->freeUnit == nullptr || !_locationProvider ||
        _locationProvider->GetFreeSell() == nullptr) {
        return;
    }
    const int levelIndex = User::GetLevel();
    // A level gives its unit once, then again after five losses: a counter of 4 still returns
    // here, and 5 goes on. The counter is set back to zero below, so the next repeat needs five
    // more.
    if (User::IsFreeUnitDrop(levelIndex) && User::LooseCounter() < 5) {
        return;
    }
    const Unit* freeUnit = level->freeUnit;
    if (FreeUnitPopup* popup = _freeUnitPopup.Get()) {
        engine::Ref<UnitsProvider> provider = _unitsProvider;
        // The provider is held by a Ref and tested when the popup calls back, as it may be gone by
        // then. The unit is a plain pointer, so the level data must outlive the popup.
        popup->Show(*freeUnit, [provider, freeUnit] {
            if (provider) {
                provider->SetupFreeUnit(*freeUnit);
            }
        });
    }
    User::SetFreeUnitDrop(levelIndex);
    User::SetLooseCounter(0);
}

bool BattleManager::CanShowBayracktarUpgrade() const {
    if (User::IsBayraktarUpgraded() || _gameConfig == nullptr) {
        return false;
    }
    // The level test is an exact match. With bayraktarUpgradeLvlShow at 10, saved level 10 offers
    // the upgrade whatever the count, while level 11 offers it only once enough matches are
    // counted. OnResult counts them from level 10 on.
    return User::GetBayaktarUpgradeMatchesCount() >= _gameConfig->deltaShowMatchesUpgrade ||
           User::GetLevel() == _gameConfig->bayraktarUpgradeLvlShow;
}

// Started once in OnStart and loops for as long as the routine lives, adding up frame time since
// the player last did something.
engine::Routine BattleManager::AfkRoutine() {
    float timer = 0.0f;
    while (true) {
        if (GetEngine().GetInput().WentDown()) {
            timer = 0.0f;
            if (_afkScreen) {
                _afkScreen->SetActive(false);
            }
            if (_mergeHelper) {
                _mergeHelper->Reset();
            }
        }
        // The timer is not reset here, so the screen and the hint are renewed on each frame until
        // a press. HasMatch comes last because it compares allies pair by pair and is needed only
        // once the cheaper tests pass.
        if (timer >= AfkDelay && !_isBattleProcess && !isBattleEnded && HasMatch()) {
            if (_afkScreen) {
                _afkScreen->SetActive(true);
            }
            if (_mergeHelper) {
                _mergeHelper->Help();
            }
        }
        // Holding a unit gives no new press, so it has to count as activity by itself.
        if (_inputProvider && _inputProvider->IsSelected()) {
            timer = 0.0f;
        }
        timer += GetEngine().GetTime().FrameTime();
        co_await engine::NextFrame();
    }
}

// The needs of both armies are gathered before anything is reserved, so the pools are sized for
// the two sides together. This happens in the lobby, or at the latest at the top of StartBattle,
// to keep the growth out of the fight.
void BattleManager::ReserveForBattle() {
    _reservedForArmies = true;
    BattleReservations reservations;
    for (const auto* army : {&_battleEnemiesUnits, &_battleAllyUnits}) {
        for (const auto& ref : *army) {
            if (BattleUnit* unit = ref.Get(); unit != nullptr && unit->IsAllive()) {
                unit->ReserveForBattle(reservations);
            }
        }
    }
    if (ParticleManager* particles = _particleManager.Get()) {
        for (const auto& [effect, copies] : reservations.effects) {
            particles->Reserve(effect, BattleReservations::RoundUp(copies));
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Reserve(SoundType::Damage, reservations.hitsPerSecond);
    }
    // Every fighter's agent is switched on at the start.
    const std::size_t fighters = _battleEnemiesUnits.size() + _battleAllyUnits.size();
    engine::NavWorld::Of(GetEngine()).ReserveAgents(fighters);
    // From the start to the result window: the health bar's smoothing, the end's wait, the window's
    // routines; the camera's move, the drone's gauge and pulses, a punch on every fighter's badge.
    GetEngine().GetRoutines().Reserve(BattleRoutines);
    engine::TweenManager& tweens = engine::TweenManager::Of(GetEngine());
    // Tweens already running keep their places, so they are added on top: 3 running and 20
    // fighters ask for 3 + BattleTweens + 20.
    tweens.Reserve(tweens.ActiveCount() + BattleTweens + static_cast<int>(fighters));
    // The pooled shots and effects join the drawn lists when they fly: room for every renderer there is.
    engine::RenderWorld::Of(GetEngine()).Reserve(GetScene().FindObjectsOfType<engine::Renderer>(true).size());
    // The hits pay into the balance, and the end writes its counters and flags.
    User::ReserveBattleKeys(_currentLevel);
    Analytics::CheckService();
}

// A placement stands until an army changes, which clears _placedAhead, or until the navigation
// reports that it no longer holds. While the board is moving the call just returns, and a later
// frame tries again.
void BattleManager::PlaceFightersAhead() {
    engine::NavWorld& navigation = engine::NavWorld::Of(GetEngine());
    // Not while a unit is held or flying: it would be placed again every frame it moves.
    if ((_placedAhead && navigation.PlacedAheadHolds()) || IsBoardSettling() ||
        (_inputProvider && _inputProvider->IsSelected())) {
        return;
    }
    _placedAhead = true;
    // Every fighter enables its agent as it answers the start: in the order the start calls them.
    _aheadOrder.clear();
    OnBattleStart.ForEachOwner([this](engine::Object& owner) {
        if (const auto* fighter = dynamic_cast<const BattleUnit*>(&owner)) {
            if (engine::NavAgent* agent = fighter->NavigationAgent();
                agent != nullptr && !agent->IsEnabled()) {
                _aheadOrder.push_back(agent);
            }
        }
    });
    navigation.PlaceAhead(_aheadOrder);
}

void BattleManager::StartBattle() {
    // Armies changed in this very frame are sized now.
    if (!_reservedForArmies) {
        ReserveForBattle();
    }
    _resultReward = 0.0f;
    _isTimeUp = false;
    // The handlers run while _isBattleProcess is still false, so a unit removed by one of them
    // cannot end the battle from OnCountUnitChanged. The health fielded is measured after they
    // have finished.
    OnBattleStart.Invoke();
    // Read once before the flag may change below, so the camera moves for the grid that is
    // actually on screen.
    const bool expanded = User::ExpandGrid();
    if (_simpleCameraMove) {
        _simpleCameraMove->Move(!expanded);
    }
    if (!expanded) {
        // Reached only while the flag is off, so a grid once earned is not taken back here when a
        // later army no longer qualifies.
        User::SetExpandGrid(NeedExpandGrid());
    }
    _isBattleProcess = true;
    // Without this the stalemate clock would count from an older time, and the battle could end on
    // its first frame.
    _lastHitTime = GetEngine().GetTime().GameTime();
    // Full health of both sides at the start, kept as the divisors for the shares in EndStalemate.
    _allyHealthFielded = HealthOf(_battleAllyUnits, false);
    _enemyHealthFielded = HealthOf(_battleEnemiesUnits, false);
    if (_uiBayraktart) {
        // The saved level counts from zero and the configured one is compared with one added: a
        // setting of 3 shows the drone from saved level 2 on.
        _uiBayraktart->SetActive(_gameConfig != nullptr &&
                                 User::GetLevel() + 1 >= _gameConfig->lvlToBayraktarTutor);
    }
    if (UIBattleBarHp* bar = _uiBattleBar.Get()) {
        bar->GetGameObject().SetActive(true);
        bar->Init(static_cast<float>(_totalAllyHP), static_cast<float>(_totalEnemyHP));
    }
    if (User::TutorStage() == 0 && _tutorialController) {
        _tutorialController->EndFirstStage();
    }
    Analytics::ProgressionStart();
}

// True while an ally is flying or being removed, or while a reveal is pending. PlaceFightersAhead
// waits on it, since positions taken now would soon be out of date.
bool BattleManager::IsBoardSettling() const {
    for (const auto& ref : _battleAllyUnits) {
        if (const BattleUnit* ally = ref.Get(); ally != nullptr && (ally->IsFly() || ally->IsRemoving())) {
            return true;
        }
    }
    const UIControll* reveals = _uiControll.Get();
    return reveals != nullptr && reveals->IsRevealPending();
}

void BattleManager::AddAllyUnit(BattleUnit* battleUnit) {
    if (battleUnit == nullptr) {
        return;
    }
    // Listed before the tests below, so the newcomer itself can be one half of the pair HasMatch
    // looks for.
    _battleAllyUnits.emplace_back(battleUnit);
    _reservedForArmies = false;
    _placedAhead = false;
    _totalAllyHP += static_cast<int>(battleUnit->MaxHealth());
    const bool hasRoom = _locationProvider && _locationProvider->GetFreeSell() != nullptr;
    // Either a free cell or a possible merge leaves the player a move. The removal hints further
    // down are for the case with neither.
    if (hasRoom || HasMatch()) {
        if (_gridArrowHelper) {
            _gridArrowHelper->GetGameObject().SetActive(false);
        }
        return;
    }
    if (_deletingSell) {
        _deletingSell->GetGameObject().SetActive(true);
    }
    if (!User::RemoveTutorShow() && _gridArrowHelper) {
        _gridArrowHelper->GetGameObject().SetActive(true);
        if (MergedUnit* weakest = FindMinimumUnit()) {
            _gridArrowHelper->Setup(weakest->Positon());
        }
    }
}

// An unknown name is ignored without a word, while a full grid leaves a warning in the log.
// Neither places a fighter.
void BattleManager::CreateEnemyByName(std::string_view name) {
    const Unit* kind = _unitService ? _unitService->GetUnitByName(name) : nullptr;
    if (kind == nullptr || !_enemyGrid) {
        return;
    }
    Sell* free = _enemyGrid->GetFreeSell();
    if (free == nullptr) {
        engine::Log::Warning("BattleManager: the enemy grid is full; " + std::string(name) +
                             " is not placed");
        return;
    }
    CreateEnemy(*kind, free->GetTransform().Position());
}

void BattleManager::RemoveAllUnits() {
    for (auto* list : {&_battleEnemiesUnits, &_battleAllyUnits}) {
        // The list's address tells which side's running total the removed health comes off.
        int& total = list == &_battleEnemiesUnits ? _totalEnemyHP : _totalAllyHP;
        for (const auto& ref : *list) {
            if (BattleUnit* unit = ref.Get()) {
                total -= static_cast<int>(unit->MaxHealth());
                // The cell is emptied only if it still holds this very unit, so one already taken
                // by another keeps its occupant.
                if (Sell* sell = unit->CurrentSell(); sell != nullptr && sell->GetMergedUnit() == unit) {
                    sell->SetUnit(nullptr);
                }
                GetScene().Destroy(&unit->GetGameObject());
            }
        }
        list->clear();
    }
}

// The strict comparison keeps the first listed enemy among those of equal level. An empty army
// gives the world origin.
glm::vec3 BattleManager::GetMaxEnemyPos() const {
    const BattleUnit* best = nullptr;
    for (const auto& ref : _battleEnemiesUnits) {
        const BattleUnit* enemy = ref.Get();
        if (enemy != nullptr && (best == nullptr || enemy->data->lvl > best->data->lvl)) {
            best = enemy;
        }
    }
    return best != nullptr ? best->Positon() : glm::vec3(0.0f);
}

// Takes one unit out of its army and settles what follows from it. A unit that is not in its list
// erases nothing, but the saved entry, the event and the hints are still handled.
void BattleManager::OnCountUnitChanged(MergedUnit* removedUnit) {
    if (removedUnit == nullptr) {
        return;
    }
    auto& list = removedUnit->IsEnemy ? _battleEnemiesUnits : _battleAllyUnits;
    auto it = std::find_if(list.begin(), list.end(), [removedUnit](const auto& ref) {
        return static_cast<MergedUnit*>(ref.Get()) == removedUnit;
    });
    if (it != list.end()) {
        list.erase(it);
        // The reservation flag is left as it is: room made for the larger army also covers the
        // smaller one.
        _placedAhead = false;
    }
    if (_isBattleProcess) {
        // The allies are tested first, so two empty lists count as a loss. EndBattle clears
        // _isBattleProcess, and the second test reads it again so that one removal cannot end the
        // battle twice.
        if (_battleAllyUnits.empty()) {
            EndBattle(true);
        }
        if (_battleEnemiesUnits.empty() && _isBattleProcess) {
            EndBattle(false);
        }
    }
    // Only the player's units have saved entries: an enemy's cell number names a cell of the other grid.
    if (!removedUnit->IsEnemy) {
        User::Remove(*removedUnit);
    }
    UnitCountChanged.Invoke();
    RefreshRemovalHints();
}

void BattleManager::RefreshRemovalHints() {
    // A missing location provider counts as a full grid. HasMatch is asked only when the grid is
    // full, as a free cell already rules out being blocked.
    const bool full = !_locationProvider || _locationProvider->GetFreeSell() == nullptr;
    const bool blocked = full && !HasMatch();
    // The arrow needs both a blocked board and an unfinished removal tutorial; the deleting cell
    // below depends on the board alone.
    if (_gridArrowHelper) {
        _gridArrowHelper->GetGameObject().SetActive(blocked && !User::RemoveTutorShow());
    }
    if (_deletingSell) {
        _deletingSell->GetGameObject().SetActive(blocked);
    }
}

void BattleManager::OnDamageReceived(BattleUnit* battleUnit, float damage) {
    // Any reported hit restarts the stalemate clock, whichever side took it and however small it
    // was.
    _lastHitTime = GetEngine().GetTime().GameTime();
    if (_uiBattleBar) {
        _uiBattleBar->Refresh(battleUnit, damage);
    }
}

bool BattleManager::HasMatch() const {
    for (size_t i = 0; i < _battleAllyUnits.size(); ++i) {
        const BattleUnit* a = _battleAllyUnits[i].Get();
        // A unit without a next stage has nothing to merge into, so two of them are not a match.
        if (a == nullptr || a->data == nullptr || a->data->nextStage == nullptr) {
            continue;
        }
        // Starting after i tests each pair once and no unit against itself: 10 allies take at most
        // 45 comparisons.
        for (size_t j = i + 1; j < _battleAllyUnits.size(); ++j) {
            const BattleUnit* b = _battleAllyUnits[j].Get();
            // Compares the pointers, so two units match only when they share the same unit record.
            // A null record cannot match, because the first one was checked above.
            if (b != nullptr && b->data == a->data) {
                return true;
            }
        }
    }
    return false;
}

// Among allies of equal level the first listed wins, and an empty army gives null, which
// AddAllyUnit checks for.
MergedUnit* BattleManager::FindMinimumUnit() const {
    BattleUnit* best = nullptr;
    for (const auto& ref : _battleAllyUnits) {
        BattleUnit* ally = ref.Get();
        if (ally != nullptr && (best == nullptr || ally->data->lvl < best->data->lvl)) {
            best = ally;
        }
    }
    return best;
}

void BattleManager::EndBattle(bool isLoose) {
    // Both flags change before OnBattleEnd is raised, so its handlers see a finished battle, and
    // units removed from here on cannot end it again.
    isBattleEnded = true;
    _isBattleProcess = false;
    if (_eventSystem) {
        _eventSystem->SetEnabled(true);
    }
    OnBattleEnd.Invoke();
    if (isLoose) {
        User::SetLooseCounter(engine::SaturatingIncrement(User::LooseCounter()));
        User::SetAnalyticsLooseCounter(engine::SaturatingIncrement(User::AnalyticsLooseCounter()));
    } else {
        // Must come before _currentLevel moves on, or the override of the next level would be
        // marked instead of the one just won.
        User::SetOverrideComplete(_currentLevel);
        const int count = _levelsData != nullptr ? static_cast<int>(_levelsData->levels.size()) : 0;
        // With 40 levels, winning index 38 moves on to 39, and winning 39 stays there and turns on
        // the random draw. The saved level is not touched until OnResult.
        if (_currentLevel + 1 < count) {
            ++_currentLevel;
        } else {
            User::SetRandomizeLevels(true);
        }
        User::SetLooseCounter(0);
    }
    if (_uiBattleBar) {
        _uiBattleBar->GetGameObject().SetActive(false);
    }
    if (_uiBayraktart) {
        _uiBayraktart->SetActive(false);
    }
    StartRoutine(EndRoutine(isLoose, EndDelay));
}

engine::Routine BattleManager::EndRoutine(bool isLoose, float delay) {
    co_await engine::WaitSeconds(delay);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(isLoose ? SoundType::Loose : SoundType::Win);
    }
    if (WinWindow* window = _winWindow.Get()) {
        const bool won = !isLoose;
        // The window may answer after this manager is gone, so the callback holds a Ref and tests
        // it, not a bare this.
        engine::Ref<BattleManager> self(this);
        // The reward and the time-up flag are read after the wait, so a change made to them during
        // the delay still reaches the window.
        window->Show(
            won, _resultReward,
            [self, won](float extra) {
                if (self) {
                    self->OnResult(won, extra);
                }
            },
            _isTimeUp);
    }
}

void BattleManager::OnResult(bool won, float extra) {
    // The saved level is still the one just played, because SetLevel comes further down. Wins and
    // losses both count as matches.
    if (_gameConfig != nullptr && User::GetLevel() >= _gameConfig->bayraktarUpgradeLvlShow) {
        User::IncrementBayaktarUpgradeMatchesCount();
    }
    // After a win EndBattle has already moved this on, and after a loss it is unchanged, so the
    // same level is played again unless the random draw replaces it.
    int next = _currentLevel;
    const int count = _levelsData != nullptr ? static_cast<int>(_levelsData->levels.size()) : 0;
    if (User::RandomizeLevels()) {
        // With fewer levels than the random range needs, the draw stays on the last level but one.
        const int low = std::min(FirstRandomLevel, std::max(0, count - 2));
        // Kept at least one above low so the range is not empty: 40 levels give Range(29, 39), 20
        // give Range(18, 19), and a single level gives Range(0, 1).
        const int high = std::max(low + 1, count - 1);
        next = GetEngine().GetRandom().Range(low, high);
    }
    User::SetLevel(next);
    if (won) {
        User::SetLvlCounter(engine::SaturatingIncrement(User::LvlCounter()));
    }
    User::SetBalance(User::Balance() + extra);
    // Loads the same scene again, and OnStart builds the next level from the saved values, so
    // everything above has to be stored first.
    GetEngine().GetSceneManager().LoadScene(GetScene().Name());
}

}  // namespace game
