/*
 * Assembles the collection's controls once and wires them together. Build takes its measures from
 * the layout, creates a canvas, then adds the button, the window and both pop-ups through one
 * UiKit. The UIControll component comes last because it is handed pointers to the controls made
 * before it. The caller gets back that component and the free-unit pop-up, which is not among the
 * component's links.
 */
#include "game/scene/CollectionScene.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/collection/CollectionWindow.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/collection/NewUnitPopup.h"
#include "game/collection/UIControll.h"
#include "game/content/ArtPalette.h"
#include "game/scene/CollectionSceneLayout.h"
#include "game/services/GameTexts.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"

namespace game {

CollectionScene::Objects CollectionScene::Build(engine::Scene& scene,
                                                const CollectionScene::Context& context) {
    // Declared at function scope because the reference below may bind to it and is read until the
    // pop-ups are built. A null layout thus gives the struct's defaults, such as 3 card columns.
    const CollectionSceneLayout fallback;
    const CollectionSceneLayout& layout = context.layout != nullptr ? *context.layout : fallback;
    const UiKit kit(scene);
    engine::Transform& root =
        kit.Canvas("CollectionCanvas", context.parent, layout.sortingOrder)->GetTransform();

    // The lobby's button, in the HUD's top bar when there is one: the cards icon and the word.
    const CollectionSceneLayout::Place& place = layout.collectionButton;
    // Only the button moves to the HUD; the window and pop-ups stay under root either way.
    engine::Transform& buttonParent = context.hud != nullptr ? *context.hud : root;
    engine::Button* collectionButton =
        kit.Button(CollectionButtonName, buttonParent, place, kit.Colors().cardButton);
    engine::Label* caption = kit.Caption(*collectionButton, GameTexts::Get("collection.open"), 48.0f);
    caption->SetIcon(UiArt::CollectionIcon);
    // Later siblings draw on top: the window over the button, the pop-ups over the window.
    const CollectionCardGrid grid{layout.cardColumns, layout.cardSize, layout.cardSpacing,
                                  layout.cardPadding};
    CollectionWindow* window = CollectionWindow::Build(kit, root, layout.windowTweenDuration, grid);
    NewUnitPopup* newUnitPopup =
        NewUnitPopup::Build(kit, root, context.eventSystem, layout.popupTweenDuration);
    FreeUnitPopup* freeUnitPopup =
        FreeUnitPopup::Build(kit, root, context.eventSystem, layout.popupTweenDuration);

    // Sits on its own child object of root, beside the controls it links.
    auto* uiControll = kit.Child("UIControll", root)->AddComponent<UIControll>();
    UIControllScene links;
    links.collectionButton = collectionButton;
    links.collectionWindow = window;
    links.newUnitPopup = newUnitPopup;
    uiControll->SetSceneReferences(links);
    return {uiControll, freeUnitPopup};
}

}  // namespace game
