/*
 * Hands the scene's objects to the dependency container, so that other components can ask for them
 * by type. SetSceneReferences copies the references out of the scene struct into fields, and
 * InstallBindings later reads those fields and binds each one. The scene references therefore have
 * to be set before the bindings are installed. The class creates none of these objects; it passes
 * on what the scene gave it.
 */
#include "game/flow/CustomInstaller.h"

#include "engine/core/Container.h"
#include "engine/ui/EventSystem.h"
#include "game/board/EnvironnementChangeControll.h"
#include "game/board/GridArrowHelper.h"
#include "game/board/GridController.h"
#include "game/board/MergeHelper.h"
#include "game/board/SimpleCameraMove.h"
#include "game/board/UnitsProvider.h"
#include "game/content/UnitService.h"
#include "game/flow/BattleManager.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/TutorialController.h"
#include "game/units/AssetsManager.h"
#include "game/units/ParticleManager.h"

namespace game {

// Copies references only and binds nothing. A new scene object needs a line here and a matching
// Bind in InstallBindings.
void CustomInstaller::SetSceneReferences(const CustomInstallerScene& scene) {
    _gridController = scene.gridController;
    _assetsManager = scene.assetsManager;
    _unitService = scene.unitService;
    _battleManager = scene.battleManager;
    _unitsProvider = scene.unitsProvider;
    _bonusDinoControll = scene.bonusDinoControll;
    _environnementChangeControll = scene.environnementChangeControll;
    _eventSystem = scene.eventSystem;
    _tutorialController = scene.tutorialController;
    _particleManager = scene.particleManager;
    _simpleCameraMove = scene.simpleCameraMove;
    _mergeHelper = scene.mergeHelper;
    _gridArrowHelper = scene.gridArrowHelper;
}

// The type in the angle brackets is the key. Three objects are bound under an interface through
// Get(), the others under their own class.
void CustomInstaller::InstallBindings(engine::Container& container) {
    // The player's grid is reachable only as the location provider, the catalogue only as IUnitService.
    container.Bind<ILocationProvider>(_gridController.Get());
    container.Bind<AssetsManager>(_assetsManager);
    container.Bind<IUnitService>(_unitService.Get());
    // The lower folders reach the battle only through its contract.
    container.Bind<IBattleManager>(_battleManager.Get());
    container.Bind<UnitsProvider>(_unitsProvider);
    container.Bind<BonusDinoControll>(_bonusDinoControll);
    container.Bind<EnvironnementChangeControll>(_environnementChangeControll);
    container.Bind<engine::EventSystem>(_eventSystem);
    container.Bind<TutorialController>(_tutorialController);
    container.Bind<ParticleManager>(_particleManager);
    container.Bind<SimpleCameraMove>(_simpleCameraMove);
    container.Bind<GridArrowHelper>(_gridArrowHelper);
    container.Bind<MergeHelper>(_mergeHelper);
}

}  // namespace game
