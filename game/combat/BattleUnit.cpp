#include "game/combat/BattleUnit.h"

#include "engine/core/Engine.h"
#include "game/board/AssetsManager.h"
#include "game/board/ParticleManager.h"
#include "game/combat/GameUnit.h"
#include "game/combat/StatusBar.h"
#include "game/combat/UnitAnimator.h"
#include "game/content/Level.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/services/AudioManager.h"

namespace game {

void BattleUnit::SetHealthBar(StatusBar* healthBar) {
    _healthBar = healthBar;
}

StatusBar* BattleUnit::HealthBar() const {
    return _healthBar.Get();
}

void BattleUnit::OnEnable() {
    _battleStart = BattleManager::OnBattleStart.Subscribe(this, &BattleUnit::OnBattleStarted);
    _battleEnd = BattleManager::OnBattleEnd.Subscribe(this, &BattleUnit::OnBattleEnded);
}

void BattleUnit::OnDisable() {
    _battleStart.Reset();
    _battleEnd.Reset();
}

void BattleUnit::OnBattleStarted() {
    _isBattleStarted = true;
    if (GameUnit* model = _gameUnit.Get()) {
        model->InBattle();
    }
}

void BattleUnit::OnBattleEnded() {
    _isBattleStarted = false;
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Win();
    }
}

void BattleUnit::OnUpdate() {
    if (!_isBattleStarted) {
        return;
    }
    Attack();
    const float now = GetEngine().GetTime().RealTime();
    if (now >= nextUpdateTargetTime) {
        SelectTarget();
        nextUpdateTargetTime = now + UpdateTargetTime;
    }
}

void BattleUnit::SelectTarget() {
    BattleManager* battleManager = _battleManager.Get();
    if (battleManager == nullptr) {
        return;
    }
    const auto& opposing = IsEnemy ? battleManager->GetAlly() : battleManager->GetEnemies();
    BattleUnit* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& ref : opposing) {
        BattleUnit* unit = ref.Get();
        if (unit == nullptr) {
            continue;
        }
        if (best == nullptr) {
            best = unit;
            bestDistance = engine::Distance(Positon(), unit->Positon());
        }
        const float distance = engine::Distance(Positon(), unit->Positon());
        if (distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    _currentTarget = best;
    SubscribeToDeath();
}

void BattleUnit::SubscribeToDeath() {
    if (BattleUnit* target = _currentTarget.Get()) {
        _deathSubscriptions.push_back(target->OnDeath.Subscribe(this, [this] { _currentTarget.Reset(); }));
    }
}

bool BattleUnit::TakeDamage(float damage) {
    const float health = _health;
    const float dealt = std::min(health, damage);
    if (StatusBar* bar = _healthBar.Get()) {
        bar->Refresh(health - damage, static_cast<float>(data->health));
    }
    BattleManager* battleManager = _battleManager.Get();
    if (IsEnemy && battleManager != nullptr && battleManager->TotalEnemyEnemiesHp() > 0) {
        const Level* level = battleManager->CurrentLevel();
        const float share = dealt / static_cast<float>(battleManager->TotalEnemyEnemiesHp()) *
                            (level != nullptr ? level->levelReward : 0.0f);
        battleManager->AddReward(share);
        User::SetBalance(User::Balance() + share);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundType::Damage);
    }
    if (battleManager != nullptr) {
        battleManager->OnDamageReceived(this, dealt);
    }
    _health = health - damage;
    if (_health <= 0.0f) {
        Die();
        return true;
    }
    return false;
}

void BattleUnit::Die() {
    GameUnit* model = _gameUnit.Get();
    if (data->needAdditionalAnimation && model != nullptr) {
        model->PlayAdditionalAnimationDeath();
    }
    if (data->isMachine && _assetsManager && _particleManager) {
        _particleManager->Play(Positon(), _assetsManager->GetParticle(AssetsManager::MachineDeathParticle));
    }
    if (Sell* sell = _currentSell.Get()) {
        sell->SetUnit(nullptr);
    }
    if (BattleManager* battleManager = _battleManager.Get()) {
        battleManager->OnCountUnitChanged(this);
    }
    OnDeath.Invoke();
    if (UnitAnimator* animator = _unitAnimator.Get()) {
        animator->Death();
    }
    if (StatusBar* bar = _healthBar.Get()) {
        bar->GetGameObject().SetActive(false);
    }
    SetEnabled(false);
    if (data->isMachine && model != nullptr) {
        model->Death();
    }
}

void BattleUnit::PlayBomb() {}

void BattleUnit::PlayGible() {}

}  // namespace game
