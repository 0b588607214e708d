#pragma once
// Plays an animator controller on a model: parameters, states, transitions, clip events and poses.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideSet.h"
#include "engine/anim/ClipPlayhead.h"
#include "engine/anim/PoseBinding.h"
#include "engine/anim/SkeletonDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// Runs on game time, once a frame after every OnUpdate (AnimatorSystem), so parameters set in an
// OnUpdate take effect in the same frame. In one frame it takes at most one transition before the
// clip moves on (parameters as they stand) and one after it (exit times just reached). With a time
// scale of 0 nothing moves: no transition, no event, no pose change.
class Animator final : public Component {
public:
    // A stable id for a parameter name (32-bit FNV-1a), the same in every run and build.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    // Starts the controller in its default state with its default parameter values. An override set
    // made for another controller is dropped.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }
    // Plays the set's clips in place of the controller's; installs the set's controller first when
    // another one runs. The state and its time carry on. nullptr goes back to the controller's clips.
    void SetOverrides(std::shared_ptr<const AnimatorOverrideSet> overrides);
    const AnimatorOverrideSet* Overrides() const { return _overrides.get(); }
    // Which parts the poses move; nullptr: clip tracks name the parts themselves.
    void SetAvatar(std::shared_ptr<const SkeletonDefinition> avatar);
    const SkeletonDefinition* Avatar() const { return _avatar.get(); }
    // Finds the parts again (after the model's parts changed); posed parts go back to rest first.
    void Rebind();

    // Parameters. A name or id the controller lacks, or of another type, is ignored with one warning.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    // Whether a trigger is set and not yet consumed by a transition.
    bool IsTriggerSet(int id) const { return GetBool(id); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    bool HasParameter(std::string_view name) const;

    // The state playing ("" without a controller).
    const std::string& CurrentStateName() const;
    // The index of that state in the controller's states (-1 without a controller).
    int CurrentStateIndex() const { return CurrentState() != nullptr ? _state : -1; }
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // The clip the current state plays, overrides applied ("" without one).
    const std::string& CurrentClipName() const;
    const AnimationClip* CurrentClip() const;
    // Passes of the current state's clip played, the current one as a fraction (0 without a clip).
    float NormalizedTime() const;
    // Cross-fading from the previous state's pose.
    bool IsInTransition() const { return _fadeDuration > 0.0f && _fadeElapsed < _fadeDuration; }
    // Jumps to a state at its start, with no fade and no trigger consumed. False for an unknown state.
    bool Play(std::string_view stateName);

    // Clip events as they are passed; the model hangs its signals on them (a shot, a footstep).
    Event<const AnimationEvent&>& OnEvent() { return _onEvent; }

    // One frame of `deltaSeconds` game time; AnimatorSystem calls it for every active animator.
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What one state of the running controller resolves to under the running override set: its clip
    // and the transitions that can leave it, in the order they are tried.
    struct StatePlan {
        const AnimationClip* clip = nullptr;
        float speed = 1.0f;
        int speedParameter = -1;
        std::uint32_t firstTransition = 0;
        std::uint32_t transitionCount = 0;
    };

    // Whether a state of the running controller plays (the plans are there exactly when it runs).
    bool HasState() const { return static_cast<std::uint32_t>(_state) < _planCount; }
    const AnimatorState* CurrentState() const;
    int ParameterIndex(int id, AnimatorParameterType type, bool isTriggerOrBool) const;
    void Warn(int id, const char* what) const;
    void SetValue(int index, float value);
    void Resolve();
    void EnterState(int state, float fadeDuration);
    float CurrentNormalizedTime() const { return _clip != nullptr ? _playhead.NormalizedTime(*_clip) : 0.0f; }
    // Whether a transition could fire now: not all were tried in vain since the last change.
    // Settled with no exit time ahead, every transition waits on a parameter change or a new state.
    bool TransitionDue() const {
        return !_settled || (_exitTimeAhead && !(CurrentNormalizedTime() < _settledUntil));
    }
    bool TryTransition();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    // Binds on first use, and looks up every state's clip at once, so the first play of a clip (a
    // fighter's first attack, its death) finds its bones and pose room ready.
    void EnsureBound();
    // Moves the clip on by `seconds`, delivering its events; false when a listener destroyed this
    // animator, which then must not be touched again.
    bool AdvanceWithEvents(const AnimationClip& clip, float seconds);
    void ApplyPose();
    // The pose of a cross-fade: from the pose held when it began toward the clip's.
    void ApplyFade(const AnimationClip* clip);

    std::shared_ptr<const AnimatorController> _controller;
    std::shared_ptr<const AnimatorOverrideSet> _overrides;
    std::shared_ptr<const SkeletonDefinition> _avatar;
    std::vector<float> _values;
    std::vector<StatePlan> _plans;                    // one per controller state
    std::uint32_t _planCount = 0;                     // _plans.size(), asked several times a frame
    std::vector<const AnimatorTransition*> _leaving;  // the plans' transitions, state after state
    int _state = -1;
    const AnimationClip* _clip = nullptr;  // the current state's clip, overrides applied
    // No transition can leave the current state before its normalised time reaches `_settledUntil`:
    // they were all tried, and since then no parameter changed and no state was entered.
    bool _settled = false;
    bool _exitTimeAhead = false;  // some transition waited on an exit time when they were tried
    float _settledUntil = 0.0f;
    ClipPlayhead _playhead;
    std::uint64_t _generation = 0;
    PoseBinding _binding;
    Pose _sampled;   // the current clip's pose, before the cross-fade
    Pose _fadeFrom;  // the pose when the last transition began
    float _fadeDuration = 0.0f;
    float _fadeElapsed = 0.0f;
    bool _poseDirty = true;
    bool _clipsBound = false;  // every state's clip is looked up in the binding
    Event<const AnimationEvent&> _onEvent;
    mutable std::vector<int> _warned;
};

}  // namespace engine
