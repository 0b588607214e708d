#include "game/collection/CollectionWindow.h"

#include <algorithm>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/collection/UICollectionCard.h"
#include "game/content/IUnitService.h"
#include "game/content/Unit.h"
#include "game/services/Analytics.h"
#include "game/units/AssetsManager.h"

namespace game {

namespace {

void SetTabLook(engine::Button* button, bool selected) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->SetColor({1.0f, 1.0f, 1.0f, selected ? 1.0f : 0.0f});
    }
}

}  // namespace

void CollectionWindow::SetSceneReferences(CollectionWindowScene scene) {
    _modal.SetTween(scene.tween);
    _backButton = scene.backButton;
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
    _grid.columns = std::max(_grid.columns, 1);
}

void CollectionWindow::OnInject(const engine::Container& container) {
    _unitService = container.Resolve<IUnitService>();
    _assetsManager = container.Resolve<AssetsManager>();
}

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
    _isInit = true;
    if (!_unitService || !_cardTemplate) {
        return;
    }
    engine::Scene& scene = GetScene();
    for (const Unit* unit : _unitService->GetAvailableUnits()) {
        if (unit == nullptr || unit->name == BayraktarUpgradeName) {
            continue;
        }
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
    _closeRoutine = {};
    _isShowing = true;
    _shownTab = attackType;
    // Running from the highest damage down, each collected card jumps to the top of its tab.
    for (const auto& card : _instanceCards) {
        if (!card) {
            continue;
        }
        card->Refresh();
        if (card->IsActive()) {
            card->GetTransform().SetAsFirstSibling();
        }
    }
    for (engine::RectTransform* root : {_meleeRoot.Get(), _rangeRoot.Get()}) {
        if (root != nullptr) {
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
        _scrollRect->SetContent(shown);
    }
    SetTabLook(_rangeButton.Get(), attackType == AttackType::Range);
    SetTabLook(_meleeButton.Get(), attackType == AttackType::Melee);
    StopRoutine(_scrollRoutine);
    _scrollRoutine = StartRoutine(ScrollToTop());
}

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
        const int column = index % _grid.columns;
        const int row = index / _grid.columns;
        rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta(_grid.cardSize);
        rect->SetAnchoredPosition(
            {(static_cast<float>(column) - 0.5f * static_cast<float>(_grid.columns - 1)) * stepX,
             -(_grid.padding + static_cast<float>(row) * stepY)});
    }
    const int rows = (count + _grid.columns - 1) / _grid.columns;
    const float height =
        2.0f * _grid.padding + static_cast<float>(rows) * stepY - (rows > 0 ? _grid.spacing.y : 0.0f);
    root.SetSizeDelta({root.SizeDelta().x, height});
}

engine::Routine CollectionWindow::ScrollToTop() {
    co_await engine::WaitSeconds(ScrollResetDelay);
    if (_scrollRect) {
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

void CollectionWindow::OnCloseTap() {
    if (!_isShowing) {
        return;
    }
    _isShowing = false;
    _closeRoutine = StartRoutine(Close());
}

engine::Routine CollectionWindow::Close() {
    co_await engine::WaitSeconds(_modal.PlayHide());
    _closeRoutine = {};
    _modal.Closed(GetGameObject());
}

}  // namespace game
