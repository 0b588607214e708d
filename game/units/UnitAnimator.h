#pragma once
// The named parameters of a unit model's animation controller: drag, move, attack, win, death.

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UnitAnimator : public engine::Component {
public:
    static constexpr std::string_view DragParameter = "Drag";
    static constexpr std::string_view MoveParameter = "Move";
    static constexpr std::string_view AttackParameter = "Attack";
    static constexpr std::string_view WinParameter = "Win";
    static constexpr std::string_view DeathParameter = "Death";
    static constexpr std::string_view AdditionalIdleParameter = "AdditionalIdle";
    static constexpr std::string_view AttackSpeedParameter = "attackSpeed";
    static constexpr int DragAnimation = engine::Animator::StringToHash(DragParameter);
    static constexpr int MoveAnimation = engine::Animator::StringToHash(MoveParameter);
    static constexpr int AttackAnimation = engine::Animator::StringToHash(AttackParameter);
    static constexpr int WinAnimation = engine::Animator::StringToHash(WinParameter);
    static constexpr int DeathAnimation = engine::Animator::StringToHash(DeathParameter);
    static constexpr int AdditionalIdleAnimation = engine::Animator::StringToHash(AdditionalIdleParameter);
    static constexpr int AttackSpeed = engine::Animator::StringToHash(AttackSpeedParameter);
    // The state names of the unit controller this component asks about.
    static constexpr std::string_view AttackState = "attack";
    static constexpr std::string_view DeathState = "death";
    static constexpr std::string_view WinState = "win";
    // Every parameter and state above: the controller of every unit's animation must have each.
    static constexpr std::string_view ParameterNames[] = {
        DragParameter,  MoveParameter,           AttackParameter,     WinParameter,
        DeathParameter, AdditionalIdleParameter, AttackSpeedParameter};
    static constexpr std::string_view StateNames[] = {AttackState, DeathState, WinState};

    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }

    // The kind's override set and skeleton, looked up in the engine's animation data. A name the data
    // lacks leaves the controller as it was (and the model without animation).
    void SetAnimatorParams(const std::string& overrideSet, const std::string& avatar);
    void SetAttackSpeed(float value);
    void Move(bool value) { SetBool(MoveAnimation, value); }
    void Drag(bool value) { SetBool(DragAnimation, value); }
    void AdditionalIdle(bool value) { SetBool(AdditionalIdleAnimation, value); }
    virtual void Attack() { SetTrigger(AttackAnimation); }
    void Win() { SetTrigger(WinAnimation); }
    void Death() { SetTrigger(DeathAnimation); }
    // True when the model is ready for a new attack: it is alive, not celebrating, no attack is
    // waiting to start, and any attack clip playing has already passed its shoot moments (so a new
    // attack never cuts the previous blow off before it landed).
    bool CanAttack() const;
    // Whether the model plays anything at all; without a controller attacks shoot at once.
    bool HasController() const;

private:
    void SetBool(int id, bool value);
    void SetTrigger(int id);

    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
