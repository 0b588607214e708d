#pragma once
// Builds the collection's part of the scene "Main": the lobby's collection button, the unit reveal
// pop-up, the collection window with its card template, and the free-unit pop-up, on their own canvas.

namespace engine {
class EventSystem;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class FreeUnitPopup;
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
    static constexpr const char* CollectionWindowName = "CollectionWindow";
    static constexpr const char* MeleeTabName = "CollectionMeleeTab";
    static constexpr const char* RangeTabName = "CollectionRangeTab";
    static constexpr const char* CollectionBackButtonName = "CollectionBackButton";
    static constexpr const char* CollectionCloseButtonName = "CollectionCloseButton";
    static constexpr const char* NewUnitPopupName = "NewUnitPopup";
    static constexpr const char* NewUnitCloseButtonName = "NewUnitCloseButton";
    static constexpr const char* NewUnitBackButtonName = "NewUnitBackButton";
    static constexpr const char* FreeUnitPopupName = "FreeUnitPopup";
    static constexpr const char* FreeUnitClaimButtonName = "FreeUnitClaimButton";

    static Objects Build(engine::Scene& scene, const Context& context);
};

}  // namespace game
