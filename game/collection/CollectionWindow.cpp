/*
 * Builds the collection window in code and runs it: two tabs of unit cards in one scroll view.
 * Build makes the objects, hands them over through SetSceneReferences and leaves the window
 * switched off; OnStart then wires the buttons. Show serves both opening and switching tabs: it
 * creates the cards on first use, reorders and lays them out, and points the scroll view at the
 * chosen tab. Closing waits for the hide animation in a routine, which a new Show cancels;
 * _isShowing and _closeRoutine keep the two apart.
 */
#include "game/collection/CollectionWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollCue.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITween.h"
#include "game/collection/UICollectionCard.h"
#include "game/content/ArtPalette.h"
#include "game/content/IUnitService.h"
#include "game/content/Unit.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/units/AssetsManager.h"

namespace game {

namespace {

engine::Label* CardText(const UiKit& kit, const std::string& name, engine::Transform& parent,
                        const UiPlace& place, std::string text, float fontSize) {
    return kit.TextAt(name, parent, place, std::move(text), fontSize, kit.Colors().cardText);
}

engine::Button* CardButton(const UiKit& kit, const std::string& name, engine::Transform& parent,
                           const std::string& caption, const UiPlace& place) {
    engine::Button* button = kit.Button(name, parent, place, kit.Colors().cardButton);
    kit.Caption(*button, caption, 64.0f);
    return button;
}

// One collection card: its nation's icon behind the unit's picture, the name under it, the lock over
// everything while the kind is not collected.
engine::Prefab CardTemplate() {
    return engine::Prefab("UICollectionCard", [](engine::GameObject& root) {
        const UiKit kit(root.GetScene());
        const ArtPalette& colors = kit.Colors();
        engine::RectTransform::Ensure(root);
        kit.Fill(root, colors.card, false);
        auto* card = root.AddComponent<UICollectionCard>();
        engine::Transform& parent = root.GetTransform();
        // Collects the parts as they are made; the card receives them in one go at the end, when
        // all of them exist.
        UICollectionCardScene links;
        links.bgIcon = kit.Fill(*kit.Stretched("BgIcon", parent), colors.cardFlag, false);
        links.unitImage =
            kit.Fill(*kit.Element("UnitImage", parent, {0.5f, 0.5f}, {0.0f, 20.0f}, {300.0f, 300.0f}),
                     colors.cardText, false);
        links.nameLabel =
            CardText(kit, "Name", parent, {{0.5f, 0.0f}, {0.0f, 40.0f}, {280.0f, 60.0f}}, "", 36.0f);
        engine::GameObject* stats = kit.Stretched("Stats", parent);
        links.statsGroup = stats;
        links.damageValueLabel = CardText(kit, "Damage", stats->GetTransform(),
                                          {{0.5f, 0.0f}, {-70.0f, 90.0f}, {130.0f, 44.0f}}, "", 30.0f);
        links.healthValueLabel = CardText(kit, "Health", stats->GetTransform(),
                                          {{0.5f, 0.0f}, {70.0f, 90.0f}, {130.0f, 44.0f}}, "", 30.0f);
        // The stats start switched off together with both labels inside; the card gets links to
        // the group and to each label.
        stats->SetActive(false);
        // Over a locked kind's silhouette: a light shade and a padlock.
        engine::GameObject* lock = kit.Stretched("LockGroup", parent);
        kit.Fill(*lock, colors.cardLock, false);
        engine::GameObject* padlock =
            kit.Element("LockMark", lock->GetTransform(), {0.5f, 0.5f}, {0.0f, 40.0f}, {110.0f, 110.0f});
        kit.Icon(*padlock, UiArt::Lock, colors.cardPadlock);
        links.lokGroup = lock;
        card->SetSceneReferences(links);
    });
}

}  // namespace

// Returns the window fully linked but inactive, so nothing appears until Show opens it.
CollectionWindow* CollectionWindow::Build(const UiKit& kit, engine::Transform& canvas, float tweenDuration,
                                          const CollectionCardGrid& grid) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* root = kit.Stretched(ObjectName, canvas);
    auto* window = root->AddComponent<CollectionWindow>();
    CollectionWindowScene links;
    links.tween = kit.Tween(*root, tweenDuration);
    kit.Dimmer(*root);
    // The anchors alone size the panel: with zero offsets it covers 92% of the canvas's width and
    // 88% of its height, whatever the resolution.
    engine::GameObject* panel = kit.Element("CollectionPanel", root->GetTransform(), {0.04f, 0.06f},
                                            {0.96f, 0.94f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    kit.Panel(*panel, colors.panel);
    engine::Transform& area = panel->GetTransform();
    kit.AsTitle(*CardText(kit, "CollectionTitle", area, {{0.5f, 1.0f}, {0.0f, -75.0f}, {700.0f, 120.0f}},
                          GameTexts::Get("collection.title"), 110.0f));
    links.backButton =
        CardButton(kit, BackButtonName, area, "X", {{1.0f, 1.0f}, {-80.0f, -70.0f}, {110.0f, 110.0f}});
    // The tabs: the window shows the selected tab's picture and hides the other's, so each stands on a
    // dark plate of its own and its caption reads white on both.
    for (float x : {-210.0f, 210.0f}) {
        // Has the same centre and size as the tab button made further down, and is made first so
        // that the button lies over it. At 400 wide and centred on -210 and 210, the two plates
        // leave a gap of 20.
        engine::GameObject* plate =
            kit.Element("CollectionTabPlate", area, {0.5f, 1.0f}, {x, -200.0f}, {400.0f, 110.0f});
        kit.ButtonLook(*plate, colors.ink, false);
    }
    links.meleeButton = CardButton(kit, MeleeTabName, area, GameTexts::Get("collection.melee"),
                                   {{0.5f, 1.0f}, {-210.0f, -200.0f}, {400.0f, 110.0f}});
    links.rangeButton = CardButton(kit, RangeTabName, area, GameTexts::Get("collection.ranged"),
                                   {{0.5f, 1.0f}, {210.0f, -200.0f}, {400.0f, 110.0f}});
    for (engine::Button* tab : {links.meleeButton, links.rangeButton}) {
        // The image is used without a check, so a button from the kit has to carry one on its own
        // object.
        tab->GetComponent<engine::Image>()->SetSprite(UiArt::Tab);
    }
    links.closeButtons.push_back(CardButton(kit, CloseButtonName, area, GameTexts::Get("collection.close"),
                                            {{0.5f, 0.0f}, {0.0f, 100.0f}, {420.0f, 120.0f}}));
    // The scroll view between the tabs and the close button; each tab's container is its content.
    engine::GameObject* view =
        kit.Element("CollectionScroll", area, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, -45.0f}, {-40.0f, -470.0f});
    // With a centred pivot the view starts 235 + 45 = 280 below the panel's top and ends 235 - 45
    // = 190 above its foot. That clears the tabs, which reach down to 255, and the close button,
    // which reaches up to 160. Moving either means changing the view's offsets too.
    kit.Fill(*view, colors.cardsBack);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    links.scrollRect = scroll;
    for (auto [name, target] :
         {std::pair{"MeleeRoot", &links.meleeRoot}, std::pair{"RangeRoot", &links.rangeRoot}}) {
        // Spans the view's width along its top edge with no height yet; Arrange sets the height
        // once the cards are known.
        engine::GameObject* content =
            kit.Element(name, view->GetTransform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto& rect = *content->GetComponent<engine::RectTransform>();
        // With the pivot on the top edge, a change of height extends the container downwards and
        // leaves its first row in place.
        rect.SetPivot({0.5f, 1.0f});
        *target = &rect;
    }
    // A chevron at the view's foot while more cards lie below.
    engine::GameObject* cue = kit.Element("CollectionScrollCue", view->GetTransform(), {0.5f, 0.0f},
                                          {0.0f, 70.0f}, {110.0f, 110.0f});
    kit.Icon(*cue, UiArt::ScrollCue, colors.cardText);
    cue->AddComponent<engine::ScrollCue>()->SetScrollRect(scroll);
    links.cardTemplate = CardTemplate();
    links.grid = grid;
    window->SetSceneReferences(std::move(links));
    // Switched off last, after the component has its references.
    root->SetActive(false);
    return window;
}

namespace {

// Only the alpha changes, so the unselected tab stays an active object and the dark plate behind
// it shows through.
void SetTabLook(engine::Button* button, bool selected) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->SetColor({1.0f, 1.0f, 1.0f, selected ? 1.0f : 0.0f});
    }
}

}  // namespace

// Has to run before OnStart, which adds listeners only to the buttons known by then.
void CollectionWindow::SetSceneReferences(CollectionWindowScene scene) {
    _modal.SetTween(scene.tween);
    _backButton = scene.backButton;
    // Emptied first, so a second call replaces the close buttons instead of adding to them.
    _closeButtons.clear();
    for (engine::Button* button : scene.closeButtons) {
        _closeButtons.emplace_back(button);
    }
    _cardTemplate = std::move(scene.cardTemplate);
    _meleeRoot = scene.meleeRoot;
    _rangeRoot = scene.rangeRoot;
    _meleeButton = scene.meleeButton;
    _rangeButton = scene.rangeButton;
    _scrollRect = scene.scrollRect;
    _grid = scene.grid;
    // Arrange divides by the column count and takes a remainder with it, so zero must never get
    // through.
    _grid.columns = std::max(_grid.columns, 1);
}

void CollectionWindow::OnInject(const engine::Container& container) {
    _unitService = container.Resolve<IUnitService>();
    _assetsManager = container.Resolve<AssetsManager>();
}

// The tab buttons call Show even while the window is open, which is how tabs are switched. The
// back button and the close buttons share one handler.
void CollectionWindow::OnStart() {
    if (_meleeButton) {
        _meleeButton->AddListener(this, [this] { Show(AttackType::Melee); });
    }
    if (_rangeButton) {
        _rangeButton->AddListener(this, [this] { Show(AttackType::Range); });
    }
    if (_backButton) {
        _backButton->AddListener(this, [this] { OnCloseTap(); });
    }
    for (const auto& button : _closeButtons) {
        if (button) {
            button->AddListener(this, [this] { OnCloseTap(); });
        }
    }
}

void CollectionWindow::Init() {
    // Set before the checks, so this runs once: if the service or the template is absent, the
    // window opens without cards and later shows do not try again.
    _isInit = true;
    if (!_unitService || !_cardTemplate) {
        return;
    }
    engine::Scene& scene = GetScene();
    for (const Unit* unit : _unitService->GetAvailableUnits()) {
        if (unit == nullptr || unit->name == BayraktarUpgradeName) {
            continue;
        }
        // Whatever is not melee goes to the ranged tab.
        engine::RectTransform* root =
            unit->attackType == AttackType::Melee ? _meleeRoot.Get() : _rangeRoot.Get();
        if (root == nullptr) {
            continue;
        }
        engine::GameObject* object = scene.Instantiate(_cardTemplate, &root->GetTransform());
        auto* card = object != nullptr ? object->GetComponent<UICollectionCard>() : nullptr;
        if (card == nullptr) {
            continue;
        }
        card->Init(*unit, _assetsManager.Get());
        _instanceCards.emplace_back(card);
    }
    // Cards of both tabs share this one list, highest damage first; equal damage keeps the order
    // the service gave. Show walks it to order each tab.
    std::stable_sort(_instanceCards.begin(), _instanceCards.end(),
                     [](const auto& a, const auto& b) { return a->_unit->damage > b->_unit->damage; });
}

void CollectionWindow::Show(AttackType attackType) {
    if (!_isInit) {
        Init();
    }
    Analytics::CollectionShown();
    _modal.Open(GetGameObject());
    // Opening while a close plays keeps the window: the pending close must not hide it afterwards.
    StopRoutine(_closeRoutine);
    // Together with the flag below this puts the window back in its open state, so the next close
    // tap is accepted again.
    _closeRoutine = {};
    _isShowing = true;
    _shownTab = attackType;
    // Running from the highest damage down, each collected card jumps to the top of its tab.
    for (const auto& card : _instanceCards) {
        if (!card) {
            continue;
        }
        // Cards are created only once, so each Show refreshes them before asking whether they are
        // active.
        card->Refresh();
        if (card->IsActive()) {
            // The last card moved ends up on top, which reverses the list: active cards with
            // damage 30, 20 and 10 come out as 10, 20, 30, ahead of the inactive ones.
            card->GetTransform().SetAsFirstSibling();
        }
    }
    for (engine::RectTransform* root : {_meleeRoot.Get(), _rangeRoot.Get()}) {
        if (root != nullptr) {
            // Has to follow the reordering, because a card's place in the grid comes from its
            // sibling index. Both tabs are laid out, the hidden one too.
            Arrange(*root);
        }
    }
    const bool melee = attackType == AttackType::Melee;
    engine::RectTransform* shown = melee ? _meleeRoot.Get() : _rangeRoot.Get();
    engine::RectTransform* hidden = melee ? _rangeRoot.Get() : _meleeRoot.Get();
    if (shown != nullptr) {
        shown->GetGameObject().SetActive(true);
    }
    if (hidden != nullptr) {
        hidden->GetGameObject().SetActive(false);
    }
    if (_scrollRect) {
        // Both tabs share one scroll view, which would go on moving the hidden container if its
        // content were not changed here.
        _scrollRect->SetContent(shown);
    }
    SetTabLook(_rangeButton.Get(), attackType == AttackType::Range);
    SetTabLook(_meleeButton.Get(), attackType == AttackType::Melee);
    // A quick change of tab drops the pending reset and starts the wait afresh, so only one reset
    // is under way.
    StopRoutine(_scrollRoutine);
    _scrollRoutine = StartRoutine(ScrollToTop());
}

// Lays the children out row by row in sibling order and fits the container's height to them. A
// child without a rectangle is skipped but still uses up its index, leaving its place empty.
void CollectionWindow::Arrange(engine::RectTransform& root) const {
    engine::Transform& transform = root.GetTransform();
    const int count = transform.ChildCount();
    const float stepX = _grid.cardSize.x + _grid.spacing.x;
    const float stepY = _grid.cardSize.y + _grid.spacing.y;
    for (int index = 0; index < count; ++index) {
        engine::Transform* child = transform.GetChild(index);
        auto* rect =
            child != nullptr ? child->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            continue;
        }
        // With 3 columns, index 4 gives column 1 and row 1, the middle of the second row.
        const int column = index % _grid.columns;
        const int row = index / _grid.columns;
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta(_grid.cardSize);
        // Columns are centred on the container's middle: 3 columns stand at -1, 0 and 1 steps, 2
        // columns at -0.5 and 0.5. The offset is negative because rows run down from the top
        // anchor.
        rect->SetAnchoredPosition(
            {(static_cast<float>(column) - 0.5f * static_cast<float>(_grid.columns - 1)) * stepX,
             -(_grid.padding + static_cast<float>(row) * stepY)});
    }
    // Rounds up so a part-filled row counts: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + _grid.columns - 1) / _grid.columns;
    // Each step includes the gap below its row, so the last gap is taken off again; with no cards
    // only the two paddings remain.
    const float height =
        2.0f * _grid.padding + static_cast<float>(rows) * stepY - (rows > 0 ? _grid.spacing.y : 0.0f);
    root.SetSizeDelta({root.SizeDelta().x, height});
}

engine::Routine CollectionWindow::ScrollToTop() {
    co_await engine::WaitSeconds(ScrollResetDelay);
    // Checked after the wait, since the scroll view may be gone by then.
    if (_scrollRect) {
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

// Clearing the flag at once makes further taps during the hide animation do nothing, so a second
// Close is never started over the first.
void CollectionWindow::OnCloseTap() {
    if (!_isShowing) {
        return;
    }
    _isShowing = false;
    _closeRoutine = StartRoutine(Close());
}

engine::Routine CollectionWindow::Close() {
    // While this waits, a Show can still stop the routine, and the window is then not deactivated.
    co_await engine::WaitSeconds(_modal.PlayHide());
    // The wait is over, so the handle is dropped and a later Show finds no close to stop.
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
