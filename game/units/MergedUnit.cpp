/*
 * Runs a unit on the grid: dragging, settling in a cell, merging with an equal and being sold.
 * Create stores the collaborators, builds the model and calls Magnetize, which picks a cell or the
 * sale and starts a routine for it. MoveToSell flies there and only on arrival tries the merge and
 * takes the cell; RemoveRoutine shrinks the unit, pays for it and drops its saved entry. Once a
 * sale starts, _isRemoving makes Drag, Magnetize and ReturnToSell do nothing. Unit and cell refer
 * to each other, so both sides must be kept in step.
 */
#include "game/units/MergedUnit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DrawPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/content/ArtPalette.h"
#include "game/profile/User.h"
#include "game/services/AudioManager.h"
#include "game/services/IBattleManager.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/ILocationProvider.h"
#include "game/units/ParticleManager.h"
#include "game/units/UnitAnimator.h"

namespace game {

// The fields are set first because UpdateUnitData needs the kind and the side, and Magnetize needs
// the grid. The kind is kept by address, so it must outlive the unit. SetParticles has to come
// earlier for the purchase effect to play.
void MergedUnit::Create(const Unit& unitData, ILocationProvider* locationProvider,
                        IBattleManager* battleManager, bool isEnemy, AssetsManager* assetsManager,
                        ParticleManager* particleManager, ILocationProvider* enemiesProvider, bool isBuy) {
    _enemiesProvider = enemiesProvider;
    _locationProvider = locationProvider;
    _battleManager = battleManager;
    IsEnemy = isEnemy;
    _assetsManager = assetsManager;
    _particleManager = particleManager;
    data = &unitData;
    UpdateUnitData();
    Magnetize();
    if (isBuy) {
        PlayParticle(_buyParticle);
    }
}

void MergedUnit::SetParticles(const ParticleTemplate* mergeParticle, const ParticleTemplate* buyParticle) {
    _particle = mergeParticle;
    _buyParticle = buyParticle;
}

glm::vec3 MergedUnit::Positon() const {
    return GetTransform().Position();
}

// Rebuilds everything that depends on the kind, so it runs at creation and again after each merge.
// Health returns to full, which means a merged unit starts unhurt.
void MergedUnit::UpdateUnitData() {
    if (GameUnit* old = _gameUnit.Get()) {
        GetScene().Destroy(&old->GetGameObject());
        _gameUnit.Reset();
        _unitAnimator.Reset();
    }
    engine::Transform* parent = _unitRoot ? _unitRoot.Get() : &GetTransform();
    GameUnit* model = GameUnit::Build(GetScene(), *data, *parent);
    _gameUnit = model;
    _unitAnimator = model->GetUnitAnimator();
    model->MarkSide(ArtPalette::Of(GetEngine()).Side(IsEnemy));
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->SetAnimatorParams(data->animator, data->avatar);
        animator->SetAttackSpeed(1.0f);
    }
    // Health stays whole, as a kind's is, so the armies' totals and every hit's share of them add up.
    _maxHealth = _healthScale == 1.0f
                     ? static_cast<float>(data->health)
                     : std::max(1.0f, std::round(static_cast<float>(data->health) * _healthScale));
    // A kind with 15 health at scale 1.25 gets 18.75, rounded to 19; a scaled value that rounds to
    // 0 is raised to 1.
    _health = _maxHealth;
    _damage = data->damage * _damageScale;
    InitAdditionalData();
}

void MergedUnit::Drag(glm::vec3 position) {
    IBattleManager* battleManager = _battleManager.Get();
    if (_isRemoving || (battleManager != nullptr && battleManager->IsBattleProcess())) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const glm::vec3 p = transform.Position();
    // From a distance of 0.1 up the unit jumps straight to the finger; closer in it covers only
    // part of the way, half of it at 0.05. Height heads for LocationHeight, not for the touch
    // point's own height.
    const float t = std::min(1.0f, 10.0f * engine::Distance(p, position));
    transform.SetPosition(
        {p.x + t * (position.x - p.x), p.y + t * (LocationHeight - p.y), p.z + t * (position.z - p.z)});
    if (ILocationProvider* grid = _locationProvider.Get()) {
        grid->GetNearSellPosition(transform.Position(), this);
    }
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Drag(true);
    }
    engine::Log::Debug("CurrentSell " + std::to_string(SellNumber()));
    // A unit at its last stage can merge with nothing, so no cells are lit for it.
    if (battleManager == nullptr || data == nullptr || data->nextStage == nullptr) {
        return;
    }
    LightMergeCells(*battleManager);
}

void MergedUnit::Magnetize() {
    // The sale already decided where this unit goes.
    if (_isRemoving) {
        return;
    }
    // The cell forgets the unit before the search, so dropping it back on its own cell finds that
    // cell empty. _currentSell stays set, as the place to return to.
    if (Sell* own = _currentSell.Get(); own != nullptr && own->GetMergedUnit() == this) {
        own->SetUnit(nullptr);
    }
    ILocationProvider* grid = _locationProvider.Get();
    if (grid == nullptr) {
        return;
    }
    grid->ResetAllStates();
    Sell* nearest = grid->GetNearSell(Positon());
    // An earlier flight is stopped first, or two routines would pull the unit towards different
    // cells.
    if (_moveRoutine) {
        StopRoutine(_moveRoutine);
        _moveRoutine = {};
    }
    if (nearest == nullptr) {
        return;
    }
    Sell* target = _currentSell.Get();
    // Number -1 is the removal cell. It sells only while active and only a unit that already has a
    // cell; otherwise the unit heads back to its current cell.
    if (nearest->number == -1) {
        if (nearest->GetGameObject().ActiveInHierarchy() && _currentSell) {
            _isRemoving = true;
            StartRoutine(RemoveRoutine(_currentSell));
            return;
        }
    } else {
        MergedUnit* occupant = nearest->GetMergedUnit();
        // A cell can be taken if it is empty or holds the same kind with a further stage. Any
        // other occupant sends the unit back to its own cell.
        if (occupant == nullptr ||
            (occupant->data == data && data != nullptr && data->nextStage != nullptr)) {
            target = nearest;
        }
    }
    if (target == nullptr) {
        // A unit that never had a cell and cannot take the nearest one stays where it is.
        target = nearest;
    }
    _moveRoutine = StartRoutine(MoveToSell(engine::Ref<Sell>(target)));
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Drag(false);
    }
}

void MergedUnit::ReturnToSell() {
    if (_isRemoving) {
        return;
    }
    if (_moveRoutine) {
        StopRoutine(_moveRoutine);
        _moveRoutine = {};
    }
    if (ILocationProvider* grid = _locationProvider.Get()) {
        grid->ResetAllStates();
    }
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Drag(false);
    }
    // The battle starts this frame: the unit stands in its cell at once, as if never lifted.
    if (Sell* own = _currentSell.Get()) {
        GetTransform().SetPosition(own->GetTransform().Position());
        own->SetUnit(this);
    }
}

engine::Routine MergedUnit::MoveToSell(engine::Ref<Sell> sell) {
    // The goal is fixed when the flight starts. Without a cell it is the unit's own position, so
    // the routine ends on its first pass.
    const glm::vec3 end = sell ? sell->GetTransform().Position() : Positon();
    while (true) {
        if (engine::ApproximatelyEqual(Positon(), end)) {
            if (Sell* cell = sell.Get()) {
                // The merge has to come first: SetUnitSell puts this unit into the cell, and the
                // former occupant could no longer be read from it.
                TryMerge(cell->GetMergedUnit());
                SetUnitSell(cell);
            }
            if (ILocationProvider* grid = _locationProvider.Get()) {
                grid->ClearLastLocationState();
            }
            _moveRoutine = {};
            co_return;
        }
        const float step = FlightSpeed * GetEngine().GetTime().FrameTime();
        GetTransform().SetPosition(engine::MoveTowards(Positon(), end, step));
        engine::DrawPacing::Of(GetEngine()).HoldFullRate();  // a flight is drawn as it flies
        co_await engine::NextFrame();
    }
}

// This unit survives and moves up one stage, while `other` is switched off: two of a stage become
// one of the next. Kinds are compared by address, so both must share the same Unit object.
bool MergedUnit::TryMerge(MergedUnit* other) {
    if (other == nullptr || other == this || data == nullptr || data->nextStage == nullptr ||
        other->data != data) {
        return false;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundType::Merge);
    }
    if (IBattleManager* battleManager = _battleManager.Get()) {
        battleManager->OnCountUnitChanged(other);
    }
    // From here on `data` is the new kind, which the collection entry and the rebuilt model both
    // read.
    data = data->nextStage;
    other->StopAllRoutines();
    other->GetGameObject().SetActive(false);
    User::TryAddCollection(*data);
    UpdateUnitData();
    PlayParticle(_particle);
    engine::Transform& transform = GetTransform();
    engine::TweenManager::Of(GetEngine())
        .PunchScale(transform, transform.LocalScale() * 1.005f, 0.25f, 3, 1.0f);
    return true;
}

void MergedUnit::SetUnitSell(Sell* sell) {
    // A first placement has no earlier cell, so there is no saved move to record. The call comes
    // before _currentSell changes, while the unit still refers to its old cell.
    if (_currentSell) {
        User::ChangeSell(*this, sell->number);
    }
    _currentSell = sell;
    sell->SetUnit(this);
}

engine::Routine MergedUnit::RemoveRoutine(engine::Ref<Sell> formerSell) {
    User::SetRemoveTutorShow(true);
    // The unit lets go of its cell and its saved entry now: a unit bought onto the freed cell during
    // the shrink must keep both.
    const int formerNumber = SellNumber();
    // The saved entry goes only if it still names this kind, so another kind's entry under that
    // number is left alone.
    if (auto it = User::SavedUnits().find(formerNumber);
        it != User::SavedUnits().end() && data != nullptr && it->second == data->name) {
        User::Remove(formerNumber);
    }
    _currentSell.Reset();

    engine::TweenManager::Of(GetEngine()).Scale(GetTransform(), glm::vec3(0.0f), RemoveDuration);
    // The wait matches the shrink, so the effect and the payment come when the unit has vanished.
    co_await engine::WaitSeconds(RemoveDuration);

    if (AssetsManager* assets = _assetsManager.Get()) {
        if (ParticleManager* particles = _particleManager.Get()) {
            particles->Play(Positon(), assets->GetParticle(AssetsManager::RemoveUnitParticle));
        }
    }
    const float cost = data->isRange ? User::RangeCost() : User::MeleeCost();
    // The refund grows with the level: level 0 returns the cost once, level 2 three times, at the
    // cost current at that moment.
    User::SetBalance(User::Balance() + cost * static_cast<float>(data->lvl + 1));
    if (Sell* former = formerSell.Get(); former != nullptr && former->GetMergedUnit() == this) {
        former->SetUnit(nullptr);
    }
    if (IBattleManager* battleManager = _battleManager.Get()) {
        battleManager->OnCountUnitChanged(this);
    }
    if (ILocationProvider* grid = _locationProvider.Get()) {
        grid->ClearDeletingSell();
    }
    GetGameObject().SetActive(false);
    User::Remove(*this);
    // Saving last stores the new balance and the removed entry together.
    User::Save();
    // Deactivating the object ended this routine; nothing runs after it.
}

void MergedUnit::PlayParticle(const ParticleTemplate* particle) {
    if (particle == nullptr) {
        return;
    }
    if (ParticleManager* particles = _particleManager.Get()) {
        particles->Play(Positon(), particle);
    }
}

void MergedUnit::OnDestroy() {
    // A unit merged away still refers to its old cell, which by then belongs to the survivor, so
    // the cell is cleared only if it holds this unit.
    if (Sell* sell = _currentSell.Get(); sell != nullptr && sell->GetMergedUnit() == this) {
        sell->SetUnit(nullptr);
    }
}

}  // namespace game
