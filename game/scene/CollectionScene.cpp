#include "game/scene/CollectionScene.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollCue.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITween.h"
#include "game/collection/CollectionWindow.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/collection/NewUnitPopup.h"
#include "game/collection/UICollectionCard.h"
#include "game/collection/UIControll.h"
#include "game/content/ArtPalette.h"
#include "game/scene/CollectionSceneLayout.h"
#include "game/scene/UiArt.h"
#include "game/scene/UiStyle.h"
#include "game/services/GameTexts.h"

namespace game {

namespace {

const ArtPalette& Colors(const engine::Scene& scene) {
    return ArtPalette::Of(scene.GetEngine());
}

// A UI element in its parent's rect: anchored between the two corners, offset and sized from there.
engine::GameObject* Element(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                            glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                            glm::vec2 sizeDelta) {
    engine::GameObject* object = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rect = engine::RectTransform::Ensure(*object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(sizeDelta);
    return object;
}

engine::GameObject* Fill(engine::Scene& scene, const std::string& name, engine::Transform& parent) {
    return Element(scene, name, parent, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::Image* AddImage(engine::GameObject& object, glm::vec4 color, bool raycastTarget = true) {
    auto* image = object.AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

engine::Label* AddLabel(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                        const std::string& text, float fontSize, glm::vec2 position, glm::vec2 size,
                        glm::vec2 anchor = {0.5f, 0.5f}) {
    engine::GameObject* object = Element(scene, name, parent, anchor, anchor, position, size);
    auto* label = object->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(Colors(scene).cardText);
    return label;
}

engine::Button* AddButton(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                          const std::string& caption, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                          std::optional<glm::vec4> tint = std::nullopt) {
    engine::GameObject* object = Element(scene, name, parent, anchor, anchor, position, size);
    const glm::vec4 color = tint.value_or(Colors(scene).cardButton);
    UiStyle::AsButton(*AddImage(*object, color), color);
    auto* button = object->AddComponent<engine::Button>();
    if (!caption.empty()) {
        UiStyle::AsTitle(
            *AddLabel(scene, name + "Label", object->GetTransform(), caption, 64.0f, {0.0f, 0.0f}, size));
    }
    return button;
}

engine::UITween* AddTween(engine::GameObject& object, float duration) {
    auto* tween = object.AddComponent<engine::UITween>();
    tween->SetDuration(duration);
    return tween;
}

NewUnitPopup* BuildNewUnitPopup(engine::Scene& scene, engine::Transform& canvas,
                                const CollectionScene::Context& context,
                                const CollectionSceneLayout& layout) {
    engine::GameObject* root = Fill(scene, CollectionScene::NewUnitPopupName, canvas);
    auto* popup = root->AddComponent<NewUnitPopup>();
    NewUnitPopupScene links;
    // A tap beside the card closes it too. The backdrop dims the whole screen from the first frame;
    // only the card and its button grow in, so the card never shows as a small picture on the field.
    engine::GameObject* back = Fill(scene, CollectionScene::NewUnitBackButtonName, root->GetTransform());
    AddImage(*back, Colors(scene).dimmer);
    links.backButton = back->AddComponent<engine::Button>();
    engine::GameObject* content = Fill(scene, "NewUnitContent", root->GetTransform());
    links.tween = AddTween(*content, layout.popupTweenDuration);
    engine::GameObject* card = Element(scene, "NewUnitCard", content->GetTransform(), {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0.0f, 40.0f}, {760.0f, 1180.0f});
    UiStyle::AsPanel(*AddImage(*card, Colors(scene).panel), Colors(scene).panel);
    UiStyle::AsTitle(*AddLabel(scene, "NewUnitHeader", card->GetTransform(), GameTexts::Get("reveal.title"),
                               120.0f, {0.0f, -90.0f}, {700.0f, 130.0f}, {0.5f, 1.0f}));
    engine::GameObject* backIcon = Element(scene, "NewUnitBackIcon", card->GetTransform(), {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0.0f, 130.0f}, {560.0f, 420.0f});
    links.backIcon = AddImage(*backIcon, Colors(scene).popupFlag, false);
    engine::GameObject* unitImage = Element(scene, "NewUnitImage", card->GetTransform(), {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {0.0f, 130.0f}, {420.0f, 420.0f});
    links.unitImage = AddImage(*unitImage, Colors(scene).cardText, false);
    links.titleLabel =
        AddLabel(scene, "NewUnitTitle", card->GetTransform(), "", 72.0f, {0.0f, -160.0f}, {700.0f, 90.0f});
    UiStyle::AsTitle(*links.titleLabel);
    AddLabel(scene, "NewUnitDamageCaption", card->GetTransform(), GameTexts::Get("reveal.damage"), 40.0f,
             {-170.0f, -250.0f}, {300.0f, 60.0f});
    links.damageValueLabel = AddLabel(scene, "NewUnitDamage", card->GetTransform(), "", 56.0f,
                                      {-170.0f, -310.0f}, {300.0f, 70.0f});
    AddLabel(scene, "NewUnitHealthCaption", card->GetTransform(), GameTexts::Get("reveal.health"), 40.0f,
             {170.0f, -250.0f}, {300.0f, 60.0f});
    links.healthValueLabel =
        AddLabel(scene, "NewUnitHealth", card->GetTransform(), "", 56.0f, {170.0f, -310.0f}, {300.0f, 70.0f});
    links.closeButton =
        AddButton(scene, CollectionScene::NewUnitCloseButtonName, card->GetTransform(),
                  GameTexts::Get("reveal.ok"), {0.5f, 0.0f}, {0.0f, 110.0f}, {420.0f, 130.0f});
    links.eventSystem = context.eventSystem;
    popup->SetSceneReferences(links);
    root->SetActive(false);
    return popup;
}

// One collection card: its nation's icon behind the unit's picture, the name under it, the lock over
// everything while the kind is not collected.
engine::Prefab CardTemplate() {
    return engine::Prefab("UICollectionCard", [](engine::GameObject& root) {
        engine::Scene& scene = root.GetScene();
        engine::RectTransform::Ensure(root);
        AddImage(root, Colors(scene).card, false);
        auto* card = root.AddComponent<UICollectionCard>();
        engine::Transform& parent = root.GetTransform();
        UICollectionCardScene links;
        engine::GameObject* bg = Fill(scene, "BgIcon", parent);
        links.bgIcon = AddImage(*bg, Colors(scene).cardFlag, false);
        engine::GameObject* unitImage =
            Element(scene, "UnitImage", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {300.0f, 300.0f});
        links.unitImage = AddImage(*unitImage, Colors(scene).cardText, false);
        links.nameLabel =
            AddLabel(scene, "Name", parent, "", 36.0f, {0.0f, 40.0f}, {280.0f, 60.0f}, {0.5f, 0.0f});
        engine::GameObject* stats = Fill(scene, "Stats", parent);
        links.statsGroup = stats;
        links.damageValueLabel = AddLabel(scene, "Damage", stats->GetTransform(), "", 30.0f, {-70.0f, 90.0f},
                                          {130.0f, 44.0f}, {0.5f, 0.0f});
        links.healthValueLabel = AddLabel(scene, "Health", stats->GetTransform(), "", 30.0f, {70.0f, 90.0f},
                                          {130.0f, 44.0f}, {0.5f, 0.0f});
        stats->SetActive(false);
        // Over a locked kind's silhouette: a light shade and a padlock.
        engine::GameObject* lock = Fill(scene, "LockGroup", parent);
        AddImage(*lock, Colors(scene).cardLock, false);
        engine::GameObject* padlock = Element(scene, "LockMark", lock->GetTransform(), {0.5f, 0.5f},
                                              {0.5f, 0.5f}, {0.0f, 40.0f}, {110.0f, 110.0f});
        AddImage(*padlock, Colors(scene).cardPadlock, false)->SetSprite(UiArt::Lock);
        links.lokGroup = lock;
        card->SetSceneReferences(links);
    });
}

CollectionWindow* BuildCollectionWindow(engine::Scene& scene, engine::Transform& canvas,
                                        const CollectionSceneLayout& layout) {
    engine::GameObject* root = Fill(scene, CollectionScene::CollectionWindowName, canvas);
    auto* window = root->AddComponent<CollectionWindow>();
    CollectionWindowScene links;
    links.tween = AddTween(*root, layout.windowTweenDuration);
    AddImage(*root, Colors(scene).dimmer);
    engine::GameObject* panel = Element(scene, "CollectionPanel", root->GetTransform(), {0.04f, 0.06f},
                                        {0.96f, 0.94f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    UiStyle::AsPanel(*AddImage(*panel, Colors(scene).panel), Colors(scene).panel);
    engine::Transform& area = panel->GetTransform();
    UiStyle::AsTitle(*AddLabel(scene, "CollectionTitle", area, GameTexts::Get("collection.title"), 110.0f,
                               {0.0f, -75.0f}, {700.0f, 120.0f}, {0.5f, 1.0f}));
    links.backButton = AddButton(scene, CollectionScene::CollectionBackButtonName, area, "X", {1.0f, 1.0f},
                                 {-80.0f, -70.0f}, {110.0f, 110.0f});
    // The tabs: the window shows the selected tab's picture and hides the other's, so each stands on a
    // dark plate of its own and its caption reads white on both.
    for (float x : {-210.0f, 210.0f}) {
        engine::GameObject* plate = Element(scene, "CollectionTabPlate", area, {0.5f, 1.0f}, {0.5f, 1.0f},
                                            {x, -200.0f}, {400.0f, 110.0f});
        UiStyle::AsButton(*AddImage(*plate, Colors(scene).ink, false), Colors(scene).ink);
    }
    links.meleeButton =
        AddButton(scene, CollectionScene::MeleeTabName, area, GameTexts::Get("collection.melee"),
                  {0.5f, 1.0f}, {-210.0f, -200.0f}, {400.0f, 110.0f});
    links.rangeButton =
        AddButton(scene, CollectionScene::RangeTabName, area, GameTexts::Get("collection.ranged"),
                  {0.5f, 1.0f}, {210.0f, -200.0f}, {400.0f, 110.0f});
    for (engine::Button* tab : {links.meleeButton, links.rangeButton}) {
        tab->GetComponent<engine::Image>()->SetSprite(UiArt::Tab);
    }
    links.closeButtons.push_back(AddButton(scene, CollectionScene::CollectionCloseButtonName, area,
                                           GameTexts::Get("collection.close"), {0.5f, 0.0f}, {0.0f, 100.0f},
                                           {420.0f, 120.0f}));
    // The scroll view between the tabs and the close button; each tab's container is its content.
    engine::GameObject* view = Element(scene, "CollectionScroll", area, {0.0f, 0.0f}, {1.0f, 1.0f},
                                       {0.0f, -45.0f}, {-40.0f, -470.0f});
    AddImage(*view, Colors(scene).cardsBack);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    links.scrollRect = scroll;
    for (auto [name, target] :
         {std::pair{"MeleeRoot", &links.meleeRoot}, std::pair{"RangeRoot", &links.rangeRoot}}) {
        engine::GameObject* content = Element(scene, name, view->GetTransform(), {0.0f, 1.0f}, {1.0f, 1.0f},
                                              {0.0f, 0.0f}, {0.0f, 0.0f});
        auto& rect = *content->GetComponent<engine::RectTransform>();
        rect.SetPivot({0.5f, 1.0f});
        *target = &rect;
    }
    // A chevron at the view's foot while more cards lie below.
    engine::GameObject* cue = Element(scene, "CollectionScrollCue", view->GetTransform(), {0.5f, 0.0f},
                                      {0.5f, 0.0f}, {0.0f, 70.0f}, {110.0f, 110.0f});
    AddImage(*cue, Colors(scene).cardText, false)->SetSprite(UiArt::ScrollCue);
    cue->AddComponent<engine::ScrollCue>()->SetScrollRect(scroll);
    links.cardTemplate = CardTemplate();
    links.grid.columns = layout.cardColumns;
    links.grid.cardSize = layout.cardSize;
    links.grid.spacing = layout.cardSpacing;
    links.grid.padding = layout.cardPadding;
    window->SetSceneReferences(std::move(links));
    root->SetActive(false);
    return window;
}

FreeUnitPopup* BuildFreeUnitPopup(engine::Scene& scene, engine::Transform& canvas,
                                  const CollectionScene::Context& context,
                                  const CollectionSceneLayout& layout) {
    engine::GameObject* root = Fill(scene, CollectionScene::FreeUnitPopupName, canvas);
    auto* popup = root->AddComponent<FreeUnitPopup>();
    FreeUnitPopupScene links;
    links.tween = AddTween(*root, layout.popupTweenDuration);
    AddImage(*root, Colors(scene).dimmer);
    engine::GameObject* card = Element(scene, "FreeUnitCard", root->GetTransform(), {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0.0f, 60.0f}, {760.0f, 960.0f});
    UiStyle::AsPanel(*AddImage(*card, Colors(scene).panel), Colors(scene).panel);
    UiStyle::AsTitle(*AddLabel(scene, "FreeUnitHeader", card->GetTransform(),
                               GameTexts::Get("freeUnit.title"), 120.0f, {0.0f, -90.0f}, {700.0f, 130.0f},
                               {0.5f, 1.0f}));
    engine::GameObject* unitImage = Element(scene, "FreeUnitImage", card->GetTransform(), {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 460.0f});
    links.unitImage = AddImage(*unitImage, Colors(scene).cardText, false);
    links.claimButton = AddButton(scene, CollectionScene::FreeUnitClaimButtonName, card->GetTransform(),
                                  GameTexts::Get("freeUnit.claim"), {0.5f, 0.0f}, {0.0f, 120.0f},
                                  {460.0f, 150.0f}, Colors(scene).accept);
    links.eventSystem = context.eventSystem;
    popup->SetSceneReferences(links);
    root->SetActive(false);
    return popup;
}

}  // namespace

CollectionScene::Objects CollectionScene::Build(engine::Scene& scene,
                                                const CollectionScene::Context& context) {
    const CollectionSceneLayout fallback;
    const CollectionSceneLayout& layout = context.layout != nullptr ? *context.layout : fallback;
    engine::GameObject* canvasObject = scene.CreateGameObject("CollectionCanvas", context.parent);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(layout.sortingOrder);
    engine::Transform& root = canvasObject->GetTransform();

    // The lobby's button, in the HUD's top bar when there is one: the cards icon and the word.
    const CollectionSceneLayout::Place& place = layout.collectionButton;
    engine::Transform& buttonParent = context.hud != nullptr ? *context.hud : root;
    engine::Button* collectionButton =
        AddButton(scene, CollectionButtonName, buttonParent, "", place.anchor, place.position, place.size);
    engine::Label* caption =
        AddLabel(scene, std::string(CollectionButtonName) + "Label", collectionButton->GetTransform(),
                 GameTexts::Get("collection.open"), 48.0f, {0.0f, 0.0f}, place.size);
    UiStyle::AsTitle(*caption);
    caption->SetIcon(UiArt::CollectionIcon);
    // Later siblings draw on top: the window over the button, the pop-ups over the window.
    CollectionWindow* window = BuildCollectionWindow(scene, root, layout);
    NewUnitPopup* newUnitPopup = BuildNewUnitPopup(scene, root, context, layout);
    FreeUnitPopup* freeUnitPopup = BuildFreeUnitPopup(scene, root, context, layout);

    auto* uiControll = scene.CreateGameObject("UIControll", &root)->AddComponent<UIControll>();
    UIControllScene links;
    links.collectionButton = collectionButton;
    links.collectionWindow = window;
    links.newUnitPopup = newUnitPopup;
    uiControll->SetSceneReferences(links);
    return {uiControll, freeUnitPopup};
}

}  // namespace game
