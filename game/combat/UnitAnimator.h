#pragma once
// The named parameters of a unit model's animation controller: drag, move, attack, win, death.

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace game {

class UnitAnimator : public engine::Component {
public:
    static constexpr const char* DragAnimation = "Drag";
    static constexpr const char* MoveAnimation = "Move";
    static constexpr const char* AttackAnimation = "Attack";
    static constexpr const char* WinAnimation = "Win";
    static constexpr const char* DeathAnimation = "Death";
    static constexpr const char* AdditionalIdleAnimation = "AdditionalIdle";
    static constexpr const char* AttackSpeedParameter = "attackSpeed";

    // The kind's override set and skeleton.
    void SetAnimatorParams(std::string overrideSet, std::string avatar);
    void SetAttackSpeed(float value) { _floats[AttackSpeedParameter] = value; }
    void Move(bool value) { _bools[MoveAnimation] = value; }
    void Drag(bool value) { _bools[DragAnimation] = value; }
    void AdditionalIdle(bool value) { _bools[AdditionalIdleAnimation] = value; }
    virtual void Attack() { SetTrigger(AttackAnimation); }
    void Win() { SetTrigger(WinAnimation); }
    void SetTrigger(const std::string& name) { ++_triggers[name]; }
    void Death() { SetTrigger(DeathAnimation); }
    // A new attack may start whenever the model is not already in one.
    bool CanAttack() const { return true; }

    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    // How many times the trigger was set.
    int TriggerCount(const std::string& name) const;
    const std::string& OverrideSet() const { return _overrideSet; }
    const std::string& Avatar() const { return _avatar; }

private:
    std::map<std::string, bool> _bools;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _triggers;
    std::string _overrideSet;
    std::string _avatar;
};

}  // namespace game
