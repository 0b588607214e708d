#include "game/ui/LobbyWindow.h"

#include "engine/core/Container.h"
#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/GridController.h"
#include "game/board/InputProvider.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/profile/User.h"
#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "game/services/IBattleManager.h"
#include "game/ui/ToUiFormat.h"
#include "game/units/ILocationProvider.h"

namespace game {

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

template <class T>
void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) {
        component->GetGameObject().SetActive(active);
    }
}

}  // namespace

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
        _startBattleButton->AddListener(this, [this] { OnStartTap(); });
    }
    StartRoutine(RefreshRoutine());
}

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
    if (battle == nullptr || (!battle->IsBattleProcess() && !battle->IsBattleEnded())) {
        engine::DrawPacing::Of(GetEngine()).AllowIdleRate();
    }
}

engine::Routine LobbyWindow::RefreshRoutine() {
    while (true) {
        Refresh();
        co_await engine::WaitSeconds(RefreshDelay);
    }
}

void LobbyWindow::Refresh() {
    const bool hasFreeSell = _locationProvider && _locationProvider->GetFreeSell() != nullptr;
    SetActive(_buyMeleeUnitButton, hasFreeSell);
    SetActive(_buyRangeUnitButton, hasFreeSell);

    const float balance = User::Balance();
    const float meleeCost = User::MeleeCost();
    const float rangeCost = User::RangeCost();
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
    ApplyTutorStage();
}

void LobbyWindow::OnBuyTap(AttackType attackType) {
    if (BlockInput()) {
        return;
    }
    const bool melee = attackType == AttackType::Melee;
    const float cost = melee ? User::MeleeCost() : User::RangeCost();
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
                    window->_unitsProvider->BuyUnit(attackType, 0.0f, false, -1);
                    window->Refresh();
                }
                melee ? Analytics::MeleeUnitVideoShown() : Analytics::RangeUnitVideoShown();
            },
            [melee] { melee ? Analytics::MeleeUnitVideoFailed() : Analytics::RangeUnitVideoFailed(); });
        return;
    }
    if (_unitsProvider) {
        _unitsProvider->BuyUnit(attackType, cost, false, -1);
    }
    Refresh();
    melee ? Analytics::MeleeUnitBought() : Analytics::RangeUnitBought();
}

void LobbyWindow::OnStartTap() {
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
        object->GetTransform().SetAsLastSibling();
    }
}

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
            ShowAsLast(meleeButton);
            if (!_stageOneHandlerAttached && _buyMeleeUnitButton) {
                _stageOneHandlerAttached = true;
                _buyMeleeUnitButton->AddListener(this, [this] {
                    _arrowRoutine = StartRoutine(ArrowRoutine());
                    Show(_tutorBack.Get(), false);
                    User::SetTutorStage(2);
                    Refresh();
                });
            }
            break;
        case 2:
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
    _stageTwoWatcher.Reset();
    Refresh();
}

engine::GameObject* LobbyWindow::ArrowHolder() const {
    if (!_tutorArrow) {
        return nullptr;
    }
    engine::Transform* parent = _tutorArrow->GetTransform().Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

engine::Routine LobbyWindow::ArrowRoutine() {
    _tutorLock.Release();
    engine::GameObject* holder = ArrowHolder();
    if (holder == nullptr) {
        co_return;
    }
    holder->SetActive(true);
    if (_camera && _parentRect && _locationProvider) {
        const glm::vec3 point =
            _camera->WorldToScreenPoint(_locationProvider->GetSellPositionByIndex(ArrowSellIndex));
        const engine::UIRect area = _parentRect->Rect();
        const glm::vec2 size = _parentRect->SizeDelta();
        const float pixelWidth = static_cast<float>(std::max(1, _camera->PixelWidth()));
        const float pixelHeight = static_cast<float>(std::max(1, _camera->PixelHeight()));
        engine::RectTransform::Ensure(*holder).SetAnchoredPosition(
            {point.x * area.width / pixelWidth - size.x * 0.5f,
             point.y * area.height / pixelHeight - size.y * 0.5f});
    }
    while (true) {
        engine::Image* arrow = _tutorArrow.Get();
        if (arrow == nullptr) {
            co_return;
        }
        arrow->SetFillAmount(arrow->FillAmount() + GetEngine().GetTime().FrameTime() * ArrowFillSpeed);
        if (arrow->FillAmount() >= 1.0f) {
            co_await engine::WaitSeconds(ArrowHoldTime);
            if (engine::Image* held = _tutorArrow.Get()) {
                held->SetFillAmount(0.0f);
            }
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
