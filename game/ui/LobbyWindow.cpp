/*
 * Builds and runs the window shown before a battle: two buy buttons, the start button and the
 * tutorial steps laid over them. Build makes the objects and hands them to the component, which
 * attaches its tap handlers at the start. Refresh is the hub: a timed loop, the unit events and
 * the taps lead to it, and it sets the buttons from the balance and the free cells before the
 * tutorial stage has the last word. That stage lives in User; the steps from 1 to 2, 3, 4 and then
 * -1 are taken here.
 */
#include "game/ui/LobbyWindow.h"

#include <string>

#include "engine/core/Container.h"
#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GridController.h"
#include "game/board/InputProvider.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/GameTexts.h"
#include "game/services/IBattleManager.h"
#include "game/services/UiArt.h"
#include "game/services/UiKit.h"
#include "game/ui/ToUiFormat.h"
#include "game/ui/TutorHand.h"
#include "game/ui/TutorialController.h"
#include "game/units/ILocationProvider.h"

namespace game {

namespace {

// A caption in the display face, moved off the middle of its parent by `offset`.
engine::Label* Title(const UiKit& kit, const char* name, engine::GameObject& parent, float fontSize,
                     std::string text, glm::vec2 offset) {
    engine::Label* label = kit.TextIn(name, parent.GetTransform(), std::move(text), fontSize);
    kit.AsTitle(*label);
    label->GetRectTransform().SetAnchoredPosition(offset);
    return label;
}

}  // namespace

LobbyWindow* LobbyWindow::Build(const UiKit& kit, engine::Transform& parent, engine::Camera* camera,
                                GridController* playerGrid, engine::GameObject* hpBar,
                                TutorialController* tutorial) {
    const ArtPalette& colors = kit.Colors();
    engine::GameObject* lobbyObject = kit.Stretched("LobbyWindow", parent);
    engine::Transform& area = lobbyObject->GetTransform();
    LobbyWindowScene lobby;
    engine::GameObject* back = kit.Stretched("TutorBack", area);
    kit.Fill(*back, colors.lobbyDimmer);
    back->SetActive(false);
    lobby.tutorBack = back;
    // Fills the references it is given, which are fields of `lobby`, so each call wires one unit
    // type. Both groups lie over the same button and share its one tap handler; Refresh chooses
    // which of them is seen.
    auto buyButton = [&](const char* name, const std::string& caption, engine::Button*& button,
                         engine::Label*& cost, engine::GameObject*& normal, engine::GameObject*& free) {
        engine::GameObject* object = kit.Placed(name, area);
        button = kit.Button(*object, colors.accept);
        // The caption and the line under it each keep to their own band of the button, so larger text
        // shrinks back inside it rather than running into the other line.
        auto band = [](engine::Label& label, float middle, float height) {
            engine::RectTransform& rect = label.GetRectTransform();
            rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
            rect.SetSizeDelta({0.0f, height});
            rect.SetAnchoredPosition({0.0f, middle});
        };
        normal = kit.Stretched("Default", object->GetTransform());
        // The two bands meet without overlapping: 84 high around 40 runs from -2 to 82, and the
        // lower one, 80 high around -42, from -82 to -2. The band's position replaces the offset
        // given to Title, so a change to the 40 belongs in the band.
        band(*Title(kit, "Caption", *normal, 64.0f, caption, {0.0f, 40.0f}), 40.0f, 84.0f);
        // Empty until the first Refresh writes the price.
        cost = kit.TextIn("Cost", normal->GetTransform(), "", 56.0f);
        band(*cost, -42.0f, 80.0f);
        kit.AsMoney(*cost);
        // Not affordable: the same unit for a video.
        free = kit.Stretched("Free", object->GetTransform());
        kit.ButtonLook(*free, colors.free);
        band(*Title(kit, "Caption", *free, 64.0f, caption, {0.0f, 40.0f}), 40.0f, 84.0f);
        engine::Label* video = kit.TextIn("Video", free->GetTransform(), GameTexts::Get("lobby.free"), 52.0f);
        kit.AsTitle(*video);
        video->SetIcon(UiArt::VideoMark);
        band(*video, -42.0f, 80.0f);
    };
    buyButton(BuyMeleeButtonName, GameTexts::Get("lobby.buyMelee"), lobby.buyMeleeUnitButton,
              lobby.meleeUnitCostLabel, lobby.defaultMeleeGroup, lobby.freeMeleeGroup);
    buyButton(BuyRangeButtonName, GameTexts::Get("lobby.buyRange"), lobby.buyRangeUnitButton,
              lobby.rangeUnitCostLabel, lobby.defaultRangeGroup, lobby.freeRangeGroup);
    engine::GameObject* start = kit.Placed(StartButtonName, area);
    lobby.startBattleButton = kit.Button(*start, colors.gold);
    Title(kit, "Caption", *start, 110.0f, GameTexts::Get("lobby.fight"), {0.0f, 0.0f});
    // At the tutorial's button steps a pulsing hand points at the one button shown: FIGHT on a first
    // launch, then each buy button in its turn with a caption over it saying what it does (FIGHT's own
    // caption says it all, and a caption over it would cover the starting unit). Children of
    // the buttons, so they come over the shade with them; neither takes a tap.
    auto pointAt = [&](engine::GameObject& button, int stage, std::string words) {
        engine::GameObject* hand = kit.Placed("TutorHand", button.GetTransform());
        kit.Icon(*hand, UiArt::Hand);
        auto* pointer = hand->AddComponent<TutorHand>();
        pointer->SetStage(stage);
        if (words.empty()) {
            return;
        }
        // Anchored at the button's top middle with the pivot at its own bottom middle, so the
        // caption stands 24 above the button and grows upwards.
        engine::GameObject* caption =
            kit.Element("TutorCaption", button.GetTransform(), {0.5f, 1.0f}, {0.0f, 24.0f}, {640.0f, 90.0f});
        engine::RectTransform::Ensure(*caption).SetPivot({0.5f, 0.0f});
        engine::Label* label = kit.Text(*caption, std::move(words), 64.0f);
        kit.AsTitle(*label);
        // The label starts disabled and goes to the pointer; nothing in this window turns it on.
        label->SetEnabled(false);
        pointer->SetCaption(label);
    };
    // The stage numbers must match the cases of ApplyTutorStage that show these buttons: 0 for the
    // start, 1 for melee, 4 for range. The buy buttons are dereferenced here, so they have to be
    // built first.
    pointAt(*start, 0, "");
    pointAt(lobby.buyMeleeUnitButton->GetGameObject(), 1, GameTexts::Get("tutorial.buyMelee"));
    pointAt(lobby.buyRangeUnitButton->GetGameObject(), 4, GameTexts::Get("tutorial.buyRange"));
    // The arrow holder is anchored at the lobby's bottom-left corner, so its position is the canvas
    // point it stands over: the cell. The arrow hangs above it, clear of the unit and its bar, and
    // points down at them; its fill sweeps from its tail to its tip.
    engine::GameObject* holder = kit.Placed("TutorArrowHolder", area);
    engine::RectTransform::Ensure(*holder).SetPivot({0.5f, 0.5f});
    engine::GameObject* arrow = kit.Placed("TutorArrow", holder->GetTransform());
    lobby.tutorArrow = kit.Icon(*arrow, UiArt::TutorArrow);
    lobby.tutorArrow->SetImageType(engine::Image::Type::Filled);
    lobby.tutorArrow->SetFillMethod(engine::Image::FillMethod::Vertical);
    lobby.tutorArrow->SetFillOrigin(1);
    // Starts empty because ArrowRoutine adds to the fill from wherever it stands.
    lobby.tutorArrow->SetFillAmount(0.0f);
    // Hidden until ArrowRoutine places it; OnStageTwoUnitCountChanged hides it again.
    holder->SetActive(false);
    lobby.parentRect = lobbyObject->GetComponent<engine::RectTransform>();
    lobby.camera = camera;
    lobby.gridController = playerGrid;
    lobby.hpBar = hpBar;
    auto* window = lobbyObject->AddComponent<LobbyWindow>();
    window->SetSceneReferences(lobby);
    if (tutorial != nullptr) {
        tutorial->SetTutorialBack(back);
    }
    return window;
}

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void Show(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// Switches the whole object that carries the component. A Ref to a GameObject fits this template
// too, but the plain overload above is preferred for it.
template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) {
        component->GetGameObject().SetActive(active);
    }
}

}  // namespace

// Any of these may be null, as the code tests them before use. They must be set before OnStart,
// which attaches the tap handlers once and passes over a button that is missing.
void LobbyWindow::SetSceneReferences(const LobbyWindowScene& scene) {
    _buyMeleeUnitButton = scene.buyMeleeUnitButton;
    _meleeUnitCostLabel = scene.meleeUnitCostLabel;
    _defaultMeleeGroup = scene.defaultMeleeGroup;
    _freeMeleeGroup = scene.freeMeleeGroup;
    _buyRangeUnitButton = scene.buyRangeUnitButton;
    _rangeUnitCostLabel = scene.rangeUnitCostLabel;
    _defaultRangeGroup = scene.defaultRangeGroup;
    _freeRangeGroup = scene.freeRangeGroup;
    _startBattleButton = scene.startBattleButton;
    _tutorBack = scene.tutorBack;
    _tutorArrow = scene.tutorArrow;
    _parentRect = scene.parentRect;
    _camera = scene.camera;
    _gridController = scene.gridController;
    _hpBar = scene.hpBar;
}

void LobbyWindow::OnInject(const engine::Container& container) {
    _battleManager = container.Resolve<IBattleManager>();
    _unitsProvider = container.Resolve<UnitsProvider>();
    _locationProvider = container.Resolve<ILocationProvider>();
}

void LobbyWindow::OnEnable() {
    // Purchases and changed unit counts show at once instead of waiting for the next turn of
    // RefreshRoutine.
    _onUnitBought = UnitsProvider::UnitBought.Subscribe(this, [this] { Refresh(); });
    _onUnitCountChanged = IBattleManager::UnitCountChanged.Subscribe(this, [this] { Refresh(); });
}

void LobbyWindow::OnDisable() {
    _onUnitBought.Reset();
    _onUnitCountChanged.Reset();
}

void LobbyWindow::OnStart() {
    if (_buyMeleeUnitButton) {
        _buyMeleeUnitButton->AddListener(this, [this] { OnBuyTap(AttackType::Melee); });
    }
    if (_buyRangeUnitButton) {
        _buyRangeUnitButton->AddListener(this, [this] { OnBuyTap(AttackType::Range); });
    }
    if (_startBattleButton) {
        // Attached before the routine's first Refresh, which may add the tutorial's listeners to
        // the same buttons. The one of stage 3 asks whether the battle is running, so it relies on
        // OnStartTap having run by then.
        _startBattleButton->AddListener(this, [this] { OnStartTap(); });
    }
    StartRoutine(RefreshRoutine());
}

// True while at least one ally is flying, which holds back purchases. Entries whose unit is gone
// are skipped, and without a battle manager nothing blocks.
bool LobbyWindow::BlockInput() const {
    if (!_battleManager) {
        return false;
    }
    for (const auto& ref : _battleManager->GetAlly()) {
        if (const BattleUnit* ally = ref.Get(); ally != nullptr && ally->IsFly()) {
            return true;
        }
    }
    return false;
}

void LobbyWindow::OnUpdate() {
    const IBattleManager* battle = _battleManager.Get();
    // The idle rate is allowed again on each frame before the battle, and also when there is no
    // battle manager; once a battle runs or has ended, this window no longer asks for it.
    if (battle == nullptr || (!battle->IsBattleProcess() && !battle->IsBattleEnded())) {
        engine::DrawPacing::Of(GetEngine()).AllowIdleRate();
    }
}

// Catches changes that raise neither of the subscribed events, such as a balance that rises by
// itself. It refreshes before its first wait, so the window does not start with empty prices.
engine::Routine LobbyWindow::RefreshRoutine() {
    while (true) {
        Refresh();
        co_await engine::WaitSeconds(RefreshDelay);
    }
}

void LobbyWindow::Refresh() {
    // With no free cell, or no location provider, both buy buttons go: a bought unit would have
    // nowhere to stand.
    const bool hasFreeSell = _locationProvider && _locationProvider->GetFreeSell() != nullptr;
    SetActive(_buyMeleeUnitButton, hasFreeSell);
    SetActive(_buyRangeUnitButton, hasFreeSell);

    const float balance = User::Balance();
    const float meleeCost = User::MeleeCost();
    const float rangeCost = User::RangeCost();
    // Exactly one group of each pair is on. A balance equal to the price counts as enough: at a
    // price of 100, 100 shows the price and 99 the video offer. OnBuyTap draws the line at the
    // same place.
    SetActive(_defaultMeleeGroup, balance >= meleeCost);
    SetActive(_freeMeleeGroup, !(balance >= meleeCost));
    SetActive(_defaultRangeGroup, balance >= rangeCost);
    SetActive(_freeRangeGroup, !(balance >= rangeCost));
    if (_meleeUnitCostLabel) {
        _meleeUnitCostLabel->SetText(ToUiFormat(meleeCost));
    }
    if (_rangeUnitCostLabel) {
        _rangeUnitCostLabel->SetText(ToUiFormat(rangeCost));
    }
    // Has to come last: the lines above show both buy buttons whenever a cell is free, and the
    // stage then hides those the tutorial does not want yet.
    ApplyTutorStage();
}

void LobbyWindow::OnBuyTap(AttackType attackType) {
    if (BlockInput()) {
        return;
    }
    const bool melee = attackType == AttackType::Melee;
    const float cost = melee ? User::MeleeCost() : User::RangeCost();
    // Decided from the balance at the moment of the tap, not from the group on screen, which may
    // be as old as the last Refresh.
    if (User::Balance() < cost) {
        AdsManager* ads = AdsManager::Instance();
        if (ads == nullptr) {
            return;
        }
        // The video may end after this scene is gone: the unit then has no board to land on.
        engine::Ref<LobbyWindow> self(this);
        ads->ShowRewarded(
            [self, attackType, melee] {
                if (LobbyWindow* window = self.Get(); window != nullptr && window->_unitsProvider) {
                    // The price is 0 because the video has paid for the unit.
                    window->_unitsProvider->BuyUnit(attackType, 0.0f, false, -1);
                    window->Refresh();
                }
                // Outside the check, so a finished video is counted even when the window is gone.
                melee ? Analytics::MeleeUnitVideoShown() : Analytics::RangeUnitVideoShown();
            },
            [melee] { melee ? Analytics::MeleeUnitVideoFailed() : Analytics::RangeUnitVideoFailed(); });
        // Nothing is bought yet on this path; the unit comes from the callback.
        return;
    }
    if (_unitsProvider) {
        _unitsProvider->BuyUnit(attackType, cost, false, -1);
    }
    Refresh();
    melee ? Analytics::MeleeUnitBought() : Analytics::RangeUnitBought();
}

void LobbyWindow::OnStartTap() {
    // The manager is tested first because the other two conditions call it. A start is refused
    // while the board settles, with no allies, and, below, while the input provider has something
    // selected.
    if (!_battleManager || _battleManager->IsBoardSettling() || _battleManager->GetAlly().empty()) {
        return;
    }
    if (InputProvider* input = _battleManager->GetInputProvider(); input != nullptr && input->IsSelected()) {
        return;
    }
    _battleManager->StartBattle();
    // The lobby leaves the screen, and a tutorial stage's hold on the board goes with it.
    _tutorLock.Release();
    GetGameObject().SetActive(false);
    if (_gridController) {
        _gridController->ToggleVisual();
    }
    SetActive(_hpBar, true);
}

void LobbyWindow::ShowAsLast(engine::GameObject* object) {
    if (object != nullptr) {
        // The last sibling is drawn over the others, so in a run of these calls the final one ends
        // on top.
        object->GetTransform().SetAsLastSibling();
    }
}

// Runs at the end of each Refresh, so a case is applied many times while its stage lasts and must
// bear repeating. Listeners would pile up that way; the attached flags let each be added once. A
// stage with no case, such as -1, leaves the buttons as Refresh set them.
void LobbyWindow::ApplyTutorStage() {
    engine::GameObject* back = _tutorBack.Get();
    engine::GameObject* meleeButton = _buyMeleeUnitButton ? &_buyMeleeUnitButton->GetGameObject() : nullptr;
    engine::GameObject* rangeButton = _buyRangeUnitButton ? &_buyRangeUnitButton->GetGameObject() : nullptr;
    engine::GameObject* startButton = _startBattleButton ? &_startBattleButton->GetGameObject() : nullptr;

    switch (User::TutorStage()) {
        case 0:
            _tutorLock.Hold();
            Show(back, true);
            Show(meleeButton, false);
            Show(rangeButton, false);
            // Shade first, then the start button, which leaves that button alone above the shade.
            ShowAsLast(back);
            ShowAsLast(startButton);
            break;
        case 1:
            _tutorLock.Hold();
            Show(startButton, false);
            Show(back, true);
            Show(meleeButton, true);
            Show(rangeButton, false);
            ShowAsLast(back);
            ShowAsLast(startButton);
            // Moved after the shade, so the one button to tap is not dimmed. It is shown here even
            // when Refresh has just hidden it for want of a free cell.
            ShowAsLast(meleeButton);
            if (!_stageOneHandlerAttached && _buyMeleeUnitButton) {
                _stageOneHandlerAttached = true;
                _buyMeleeUnitButton->AddListener(this, [this] {
                    // The handle is kept so that OnStageTwoUnitCountChanged can stop the arrow,
                    // whose loop does not end by itself while the image exists.
                    _arrowRoutine = StartRoutine(ArrowRoutine());
                    Show(_tutorBack.Get(), false);
                    // Set before Refresh, so that the refresh already runs case 2 and attaches the
                    // watcher.
                    User::SetTutorStage(2);
                    Refresh();
                });
            }
            break;
        case 2:
            // The start button is not touched here: stage 1 hid it, and OnStageTwoUnitCountChanged
            // brings it back.
            Show(meleeButton, false);
            Show(rangeButton, false);
            if (!_stageTwoWatcherAttached) {
                _stageTwoWatcherAttached = true;
                _stageTwoWatcher = IBattleManager::UnitCountChanged.Subscribe(
                    this, [this] { OnStageTwoUnitCountChanged(); });
            }
            break;
        case 3:
            Show(meleeButton, false);
            Show(rangeButton, false);
            if (!_stageThreeHandlerAttached && _startBattleButton) {
                _stageThreeHandlerAttached = true;
                // Only a start that began the battle moves the tutorial on (a unit still landing
                // refuses it).
                _startBattleButton->AddListener(this, [this] {
                    if (_battleManager && _battleManager->IsBattleProcess()) {
                        User::SetTutorStage(4);
                    }
                });
            }
            break;
        case 4:
            Show(back, true);
            ShowAsLast(back);
            Show(startButton, false);
            Show(rangeButton, true);
            Show(meleeButton, false);
            ShowAsLast(rangeButton);
            if (!_stageFourHandlerAttached && _buyRangeUnitButton) {
                _stageFourHandlerAttached = true;
                _buyRangeUnitButton->AddListener(this, [this] {
                    // Ends the tutorial: later refreshes fall to the default case. That case
                    // leaves the shade and the start button alone, as does the rest of Refresh, so
                    // both are put right by hand here. The melee button returns with the next
                    // Refresh if a cell is free.
                    User::SetTutorStage(-1);
                    Show(_tutorBack.Get(), false);
                    Show(_buyRangeUnitButton ? &_buyRangeUnitButton->GetGameObject() : nullptr, true);
                    Show(_startBattleButton ? &_startBattleButton->GetGameObject() : nullptr, true);
                });
            }
            break;
        default:
            break;
    }
}

void LobbyWindow::OnStageTwoUnitCountChanged() {
    // Acts only in stage 2, so a count that changes at another stage cannot set the tutorial back
    // to 3.
    if (User::TutorStage() != 2) {
        return;
    }
    StopRoutine(_arrowRoutine);
    _arrowRoutine = {};
    if (engine::GameObject* holder = ArrowHolder()) {
        holder->SetActive(false);
    }
    if (_startBattleButton) {
        _startBattleButton->GetGameObject().SetActive(true);
    }
    if (_tutorBack) {
        _tutorBack->SetActive(false);
    }
    User::SetTutorStage(3);
    // Ends the subscription from inside its own handler; as the attached flag stays set, it is not
    // made again for this window. The stage is already 3, so the Refresh below applies case 3.
    _stageTwoWatcher.Reset();
    Refresh();
}

engine::GameObject* LobbyWindow::ArrowHolder() const {
    if (!_tutorArrow) {
        return nullptr;
    }
    // Build puts the arrow straight under its holder, so the parent is the object to move and to
    // show or hide. Another object between the two would break this.
    engine::Transform* parent = _tutorArrow->GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

engine::Routine LobbyWindow::ArrowRoutine() {
    // Comes before any early return, so the hold of stages 0 and 1 on the board ends even if there
    // is no arrow to show.
    _tutorLock.Release();
    engine::GameObject* holder = ArrowHolder();
    if (holder == nullptr) {
        co_return;
    }
    holder->SetActive(true);
    // If one of these is missing, the arrow still shows, at the place its holder already has.
    if (_camera && _parentRect && _locationProvider) {
        const glm::vec3 point =
            _camera->WorldToScreenPoint(_locationProvider->GetSellPositionByIndex(ArrowSellIndex));
        const engine::UIRect area = _parentRect->Rect();
        const glm::vec2 size = _parentRect->SizeDelta();
        // At least 1, so a window of no size does not divide by zero.
        const float pixelWidth = static_cast<float>(std::max(1, _camera->PixelWidth()));
        const float pixelHeight = static_cast<float>(std::max(1, _camera->PixelHeight()));
        // Turns screen pixels into canvas units: 270 pixels across a window 540 wide, on a canvas
        // 1080 wide, gives 270 * 1080 / 540 = 540. The size delta is zero for a rect stretched
        // without margins and then takes nothing off.
        engine::RectTransform::Ensure(*holder).SetAnchoredPosition(
            {point.x * area.width / pixelWidth - size.x * 0.5f,
             point.y * area.height / pixelHeight - size.y * 0.5f});
    }
    while (true) {
        engine::Image* arrow = _tutorArrow.Get();
        if (arrow == nullptr) {
            co_return;
        }
        // The fill grows by speed times frame time, so one sweep takes 1 / ArrowFillSpeed seconds
        // whatever the frame rate.
        arrow->SetFillAmount(arrow->FillAmount() + GetEngine().GetTime().FrameTime() * ArrowFillSpeed);
        if (arrow->FillAmount() >= 1.0f) {
            co_await engine::WaitSeconds(ArrowHoldTime);
            // Fetched again because the image may have been destroyed during the wait.
            if (engine::Image* held = _tutorArrow.Get()) {
                held->SetFillAmount(0.0f);
            }
        }
        // Gives control back on each turn; without it the loop would hold up the frame for good.
        co_await engine::NextFrame();
    }
}

}  // namespace game
