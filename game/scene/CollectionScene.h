#pragma once
// Builds the collection's part of the scene "Main": the lobby's collection button, the unit reveal
// pop-up, the collection window with its card template, and the free-unit pop-up, on their own canvas.

#include "game/collection/CollectionWindow.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/collection/NewUnitPopup.h"

namespace engine {
class EventSystem;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class UIControll;
struct CollectionSceneLayout;

class CollectionScene {
public:
    struct Context {
        engine::Transform* parent = nullptr;
        // The HUD's canvas, which holds the collection button under every window; none puts the button
        // on the collection's own canvas.
        engine::Transform* hud = nullptr;
        engine::EventSystem* eventSystem = nullptr;
        const CollectionSceneLayout* layout = nullptr;
    };
    // What the battle manager is given.
    struct Objects {
        UIControll* uiControll = nullptr;
        FreeUnitPopup* freeUnitPopup = nullptr;
    };

    // Names the bots and tests tap by.
    static constexpr const char* CollectionButtonName = "CollectionButton";
    static constexpr const char* CollectionWindowName = CollectionWindow::ObjectName;
    static constexpr const char* MeleeTabName = CollectionWindow::MeleeTabName;
    static constexpr const char* RangeTabName = CollectionWindow::RangeTabName;
    static constexpr const char* CollectionBackButtonName = CollectionWindow::BackButtonName;
    static constexpr const char* CollectionCloseButtonName = CollectionWindow::CloseButtonName;
    static constexpr const char* NewUnitPopupName = NewUnitPopup::ObjectName;
    static constexpr const char* NewUnitCloseButtonName = NewUnitPopup::CloseButtonName;
    static constexpr const char* NewUnitBackButtonName = NewUnitPopup::BackButtonName;
    static constexpr const char* FreeUnitPopupName = FreeUnitPopup::ObjectName;
    static constexpr const char* FreeUnitClaimButtonName = FreeUnitPopup::ClaimButtonName;

    static Objects Build(engine::Scene& scene, const Context& context);
};

}  // namespace game
