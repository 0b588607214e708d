/*
 * Activates its object, shows the formatted value and lets a routine hide the object again once
 * the clip's length has passed.
 */
#include "game/ui/UITakeDamageEffect.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/GameObject.h"
#include "game/ui/ToUiFormat.h"

namespace game {

void UITakeDamageEffect::OnCreate() {
    _animation = GetComponent<engine::ClipAnimation>();
}

void UITakeDamageEffect::Play(float value) {
    // Written as a negation so that NaN is turned away too.
    if (!(value >= 0.5f)) {
        return;
    }
    GetGameObject().SetActive(true);
    if (engine::Label* label = _rewardLabel.Get()) {
        label->SetText(ToUiFormat(value));
    }
    // An earlier routine still waiting would hide the object in the middle of the new display.
    StopAllRoutines();
    StartRoutine(PlayRoutine());
}

engine::Routine UITakeDamageEffect::PlayRoutine() {
    float length = 0.0f;
    if (engine::ClipAnimation* animation = _animation.Get()) {
        animation->Play();
        length = animation->Length();
    }
    co_await engine::WaitSeconds(length);
    GetGameObject().SetActive(false);
}

}  // namespace game
