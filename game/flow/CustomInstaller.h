/*
 * Declares the installer that carries instances from the scene to the dependency container. The
 * scene fills the plain struct with pointers, SetSceneReferences copies them into Ref fields, and
 * InstallBindings later registers those fields under the types other code asks for. The struct is
 * read only during that first call, so it may be a temporary.
 */
#pragma once
// Binds the game scene's thirteen single instances before any start step runs.

#include "engine/core/Component.h"
#include "engine/core/IInstaller.h"
#include "engine/core/Ref.h"

namespace engine {
// Declared inside engine, since the same line in game would name a different type.
class EventSystem;
}

namespace game {

// Forward declarations are enough for pointers and Ref fields; the source file includes the full
// types, which converting to an interface needs.
class AssetsManager;
class BattleManager;
class BonusDinoControll;
class EnvironnementChangeControll;
class GridArrowHelper;
class GridController;
class MergeHelper;
class ParticleManager;
class SimpleCameraMove;
class TutorialController;
class UnitService;
class UnitsProvider;

// The scene's instances, as the scene sets them on the installer.
struct CustomInstallerScene {
    // Members start as null, so one the scene leaves out is passed on as null.
    GridController* gridController = nullptr;
    AssetsManager* assetsManager = nullptr;
    UnitService* unitService = nullptr;
    BattleManager* battleManager = nullptr;
    UnitsProvider* unitsProvider = nullptr;
    BonusDinoControll* bonusDinoControll = nullptr;
    EnvironnementChangeControll* environnementChangeControll = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    TutorialController* tutorialController = nullptr;
    ParticleManager* particleManager = nullptr;
    SimpleCameraMove* simpleCameraMove = nullptr;
    MergeHelper* mergeHelper = nullptr;
    GridArrowHelper* gridArrowHelper = nullptr;
};

class CustomInstaller : public engine::Component, public engine::IInstaller {
public:
    void SetSceneReferences(const CustomInstallerScene& scene);
    void InstallBindings(engine::Container& container) override;

private:
    engine::Ref<GridController> _gridController;
    engine::Ref<AssetsManager> _assetsManager;
    engine::Ref<UnitService> _unitService;
    engine::Ref<BattleManager> _battleManager;
    engine::Ref<UnitsProvider> _unitsProvider;
    engine::Ref<BonusDinoControll> _bonusDinoControll;
    engine::Ref<EnvironnementChangeControll> _environnementChangeControll;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<TutorialController> _tutorialController;
    engine::Ref<ParticleManager> _particleManager;
    engine::Ref<SimpleCameraMove> _simpleCameraMove;
    engine::Ref<MergeHelper> _mergeHelper;
    engine::Ref<GridArrowHelper> _gridArrowHelper;
};

}  // namespace game
