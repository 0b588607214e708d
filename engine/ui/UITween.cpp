/*
 * Show, Hide and Toggle all go through Play(), which replaces the running tween with one towards
 * the new state; Snap() and a duration of 0 or less use Apply() instead.
 */
#include "engine/ui/UITween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

CanvasGroup& GroupOf(GameObject& object) {
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        return *group;
    }
    return *object.AddComponent<CanvasGroup>();
}

}  // namespace

void UITween::OnCreate() {
    Snap(_startsOpened);
}

void UITween::OnDestroy() {
    _tween.Kill();
}

void UITween::Toggle() {
    Play(!_opened);
}

void UITween::Show() {
    Play(true);
}

void UITween::Hide() {
    Play(false);
}

void UITween::Snap(bool opened) {
    // Killed first, or a running tween would go on to overwrite the snapped state.
    _tween.Kill();
    _opened = opened;
    Apply(opened);
}

void UITween::Apply(bool opened) {
    if (_mode == Mode::Scale) {
        GetTransform().SetLocalScale(opened ? _openedScale : _closedScale);
    } else {
        GroupOf(GetGameObject()).SetAlpha(opened ? 1.0f : 0.0f);
    }
}

void UITween::Play(bool opened) {
    _tween.Kill();  // a reversal starts from wherever the last animation left the object
    _opened = opened;
    if (_duration <= 0.0f) {
        Apply(opened);
        return;
    }
    TweenManager& tweens = TweenManager::Of(GetEngine());
    if (_mode == Mode::Scale) {
        // A reversal gets the full duration too: with 0.3 s, hiding from half scale still takes
        // 0.3 s, not 0.15.
        _tween = tweens.Scale(GetTransform(), opened ? _openedScale : _closedScale, _duration);
    } else {
        CanvasGroup& group = GroupOf(GetGameObject());
        // The callbacks hold a Ref, so if the group dies before the tween, reads give 0 and writes
        // do nothing.
        Ref<CanvasGroup> ref(&group);
        _tween = tweens.Float(
            group, [ref] { return ref ? ref->Alpha() : 0.0f; },
            [ref](float alpha) {
                if (ref) {
                    ref->SetAlpha(alpha);
                }
            },
            opened ? 1.0f : 0.0f, _duration);
    }
    _tween.SetEase(opened ? _showEase : _hideEase).SetUpdate(_realTime);
}

}  // namespace engine
