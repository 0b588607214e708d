/*
 * Plays a controller's states as poses on a model's bones. Setting a controller or override set
 * resolves each state into a plan (clip, speed and the transitions that can leave it), and the
 * per-frame step works from those plans. Advance binds the bones when needed, tries the
 * transitions, moves the playhead on while delivering clip events, tries the transitions again and
 * then writes the pose. Parameter setters only store values and clear the settled flag, which is
 * how a change reaches the next transition check. Entering a state restarts the playhead and
 * raises a generation number, so the event code can tell that a listener switched state under it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The name accessors return references, so they need a string that outlives the call when there is
// no state or clip.
const std::string kNoName;

}  // namespace

void Animator::OnEnable() {
    AnimatorSystem::Of(GetEngine()).Register(this);
}

// Looks the system up as an optional service, so switching off does nothing when the engine holds
// none.
void Animator::OnDisable() {
    if (AnimatorSystem* system = GetEngine().GetService<AnimatorSystem>()) {
        system->Unregister(this);
    }
}

// Setting the controller that already runs changes nothing: state, parameter values and any fade
// carry on. For a new one, Resolve must run before EnterState, which reads the new state's clip
// from the plans.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == _controller) {
        return;
    }
    _controller = std::move(controller);
    if (_overrides && _overrides->controller != _controller) {
        _overrides = nullptr;
    }
    _binding.ClearClipCache();
    _clipsBound = false;
    _values.clear();
    // As an unsigned number -1 is the largest value, so HasState is false with this one
    // comparison, however many plans there are.
    _state = -1;
    _clip = nullptr;
    _settled = false;
    _fadeDuration = 0.0f;
    Resolve();
    if (_controller) {
        // Values stand in the order of the controller's parameters, so an index from
        // FindParameter, a condition or a speed parameter addresses both lists.
        for (const AnimatorParameter& parameter : _controller->parameters) {
            _values.push_back(parameter.defaultValue);
        }
        if (!_controller->states.empty()) {
            EnterState(_controller->defaultState, 0.0f);
        }
    }
    _poseDirty = true;
}

// When the set belongs to another controller, SetController drops the old set and enters the new
// default state first. Otherwise the playhead is left alone, so the state keeps its time under the
// new clip.
void Animator::SetOverrides(std::shared_ptr<const AnimatorOverrideSet> overrides) {
    if (overrides && overrides->controller != _controller) {
        SetController(overrides->controller);
    }
    _overrides = std::move(overrides);
    _binding.ClearClipCache();
    _clipsBound = false;
    Resolve();
    // The state index still fits, as the plans were rebuilt from the same controller. The clip
    // pointer must be read again because it may point into the set just replaced.
    _clip = HasState() ? _plans[_state].clip : nullptr;
    // Another clip may be another length: exit times are measured afresh.
    _settled = false;
    _poseDirty = true;
}

// Lays the transitions of all states end to end in one list, of which each plan owns a slice. If
// state 0 can leave by 3 transitions and state 1 by 2, state 1 has firstTransition 3 and
// transitionCount 2. The list points into the controller's own transitions, so it must be rebuilt
// whenever the controller changes.
void Animator::Resolve() {
    _plans.clear();
    _planCount = 0;
    _leaving.clear();
    if (!_controller) {
        return;
    }
    const int stateCount = static_cast<int>(_controller->states.size());
    for (int state = 0; state < stateCount; ++state) {
        const AnimatorState& data = _controller->states[state];
        StatePlan plan;
        plan.clip = _overrides ? _overrides->ClipFor(data) : data.clip.get();
        plan.speed = data.speed;
        plan.speedParameter = data.speedParameter;
        plan.firstTransition = static_cast<std::uint32_t>(_leaving.size());
        // Transitions from any state are tried before the state's own, each group in its order.
        for (const AnimatorTransition& transition : _controller->transitions) {
            // A negative `from` marks a transition from any state; those with a source state are
            // left to the second loop.
            if (transition.from >= 0) {
                continue;
            }
            if (transition.to == state && !transition.canTransitionToSelf) {
                continue;
            }
            if (std::find(transition.except.begin(), transition.except.end(), state) !=
                transition.except.end()) {
                continue;
            }
            _leaving.push_back(&transition);
        }
        for (const AnimatorTransition& transition : _controller->transitions) {
            if (transition.from == state) {
                _leaving.push_back(&transition);
            }
        }
        plan.transitionCount = static_cast<std::uint32_t>(_leaving.size()) - plan.firstTransition;
        _plans.push_back(plan);
    }
    _planCount = static_cast<std::uint32_t>(_plans.size());
}

void Animator::SetAvatar(std::shared_ptr<const SkeletonDefinition> avatar) {
    _avatar = std::move(avatar);
    Rebind();
}

// Only drops the binding; the next Advance binds again through EnsureBound and, the pose being
// dirty, writes it afresh.
void Animator::Rebind() {
    _binding.Reset();
    _fadeFrom.Clear(0);
    _poseDirty = true;
}

// Remembers ids, not messages: an id reported once stays quiet afterwards, even for a different
// fault or under another controller. This keeps a call made every frame from flooding the log.
void Animator::Warn(int id, const char* what) const {
    if (std::find(_warned.begin(), _warned.end(), id) != _warned.end()) {
        return;
    }
    _warned.push_back(id);
    Log::Warning("Animator on '" + GetGameObject().Name() + "': " + what + " (parameter id " +
                 std::to_string(id) + ", controller '" + (_controller ? _controller->name : "none") + "')");
}

// With `boolOrTrigger` set, any parameter that is not a float fits and `type` is not looked at.
// Callers get -1 after the warning and must not index the values with it.
int Animator::ParameterIndex(int id, AnimatorParameterType type, bool boolOrTrigger) const {
    int index = _controller ? _controller->FindParameter(id) : -1;
    if (index < 0) {
        Warn(id, "no such parameter");
        return -1;
    }
    AnimatorParameterType actual = _controller->parameters[index].type;
    bool fits = boolOrTrigger ? actual != AnimatorParameterType::Float : actual == type;
    if (!fits) {
        Warn(id, "parameter of another type");
        return -1;
    }
    return index;
}

// Only a real change makes the transitions due again, so writing the same value every frame costs
// no new search.
void Animator::SetValue(int index, float value) {
    if (_values[index] != value) {
        _settled = false;
    }
    _values[index] = value;
}

void Animator::SetBool(int id, bool value) {
    if (int index = ParameterIndex(id, AnimatorParameterType::Bool, false); index >= 0) {
        SetValue(index, value ? 1.0f : 0.0f);
    }
}

bool Animator::GetBool(int id) const {
    // Triggers are accepted too, since IsTriggerSet reads them through here.
    int index = ParameterIndex(id, AnimatorParameterType::Bool, true);
    return index >= 0 && _values[index] != 0.0f;
}

void Animator::SetTrigger(int id) {
    if (int index = ParameterIndex(id, AnimatorParameterType::Trigger, false); index >= 0) {
        SetValue(index, 1.0f);
    }
}

void Animator::ResetTrigger(int id) {
    if (int index = ParameterIndex(id, AnimatorParameterType::Trigger, false); index >= 0) {
        SetValue(index, 0.0f);
    }
}

void Animator::SetFloat(int id, float value) {
    if (int index = ParameterIndex(id, AnimatorParameterType::Float, false); index >= 0) {
        SetValue(index, value);
    }
}

float Animator::GetFloat(int id) const {
    int index = ParameterIndex(id, AnimatorParameterType::Float, false);
    return index >= 0 ? _values[index] : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks the controller directly rather than through ParameterIndex, so probing for a missing
    // name logs no warning. The parameter's type does not matter.
    return _controller && _controller->FindParameter(StringToHash(name)) >= 0;
}

const AnimatorState* Animator::CurrentState() const {
    return HasState() ? &_controller->states[_state] : nullptr;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state != nullptr ? state->name : kNoName;
}

const AnimationClip* Animator::CurrentClip() const {
    return HasState() ? _clip : nullptr;
}

const std::string& Animator::CurrentClipName() const {
    const AnimationClip* clip = CurrentClip();
    return clip != nullptr ? clip->name : kNoName;
}

float Animator::NormalizedTime() const {
    return HasState() ? CurrentNormalizedTime() : 0.0f;
}

bool Animator::Play(std::string_view stateName) {
    int state = _controller ? _controller->FindState(std::string(stateName)) : -1;
    if (state < 0) {
        return false;
    }
    EnterState(state, 0.0f);
    return true;
}

void Animator::EnterState(int state, float fadeDuration) {
    if (fadeDuration > 0.0f) {
        // The fade starts from the pose last written, whatever blend or clip made it.
        _binding.CapturePose(_fadeFrom);
        _fadeDuration = fadeDuration;
        _fadeElapsed = 0.0f;
    } else {
        // An instant entry also cancels a fade still running.
        _fadeDuration = 0.0f;
    }
    _state = state;
    _clip = HasState() ? _plans[_state].clip : nullptr;
    _settled = false;
    _playhead.Restart();
    // Raised even when the same state is entered again, so a listener that replays the current
    // state is noticed as well.
    ++_generation;
    _poseDirty = true;
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on its
// exit time alone. Greater and Less are strict: a value of 0.5 against a threshold of 0.5 passes
// neither. Written as negated comparisons, they also fail for NaN.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        float value = _values[condition.parameter];
        switch (condition.mode) {
            case AnimatorConditionMode::Equals:
                if ((value != 0.0f) != condition.value) {
                    return false;
                }
                break;
            case AnimatorConditionMode::Trigger:
                if (value == 0.0f) {
                    return false;
                }
                break;
            case AnimatorConditionMode::Greater:
                if (!(value > condition.threshold)) {
                    return false;
                }
                break;
            case AnimatorConditionMode::Less:
                if (!(value < condition.threshold)) {
                    return false;
                }
                break;
        }
    }
    return true;
}

bool Animator::TryTransition() {
    if (!HasState()) {
        return false;
    }
    const float normalized = CurrentNormalizedTime();
    const StatePlan& plan = _plans[_state];
    float waitingUntil = std::numeric_limits<float>::infinity();
    bool exitTimeAhead = false;
    for (std::uint32_t i = 0; i < plan.transitionCount; ++i) {
        const AnimatorTransition& transition = *_leaving[plan.firstTransition + i];
        if (transition.exitTime && normalized < *transition.exitTime) {
            waitingUntil = std::min(waitingUntil, *transition.exitTime);
            exitTimeAhead = true;
            continue;
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        // Only the transition taken uses up its triggers. A trigger whose transition failed on
        // another condition stays set for a later try.
        for (const AnimatorCondition& condition : transition.conditions) {
            if (condition.mode == AnimatorConditionMode::Trigger) {
                _values[condition.parameter] = 0.0f;
            }
        }
        EnterState(transition.to, transition.duration);
        return true;
    }
    _settled = true;
    _exitTimeAhead = exitTimeAhead;
    _settledUntil = waitingUntil;
    return false;
}

// A new binding has no clip lookups, so they are redone with it. A change of controller or
// overrides clears only the clip flag, and the bones stay bound.
void Animator::EnsureBound() {
    if (!_binding.IsBound()) {
        _binding.Bind(GetTransform(), _avatar.get());
        _poseDirty = true;
        _clipsBound = false;
    }
    if (!_clipsBound) {
        _clipsBound = true;
        for (const StatePlan& plan : _plans) {
            if (plan.clip != nullptr) {
                _binding.SlotsFor(*plan.clip);
            }
        }
        _sampled.Reserve(_binding.BoneCount());
        _fadeFrom.Reserve(_binding.BoneCount());
    }
}

// Inlined into Advance, which calls it for every model every frame.
[[gnu::always_inline]] inline void Animator::ApplyPose() {
    _poseDirty = false;
    const AnimationClip* clip = CurrentClip();
    if (IsInTransition()) {
        ApplyFade(clip);
        return;
    }
    // The fade has run its course or there was none; zero stops Advance from counting its time
    // further.
    _fadeDuration = 0.0f;
    if (clip != nullptr) {
        _binding.ApplyClip(*clip, _playhead.SampleTime(*clip));
    } else {
        _binding.ApplyRest();
    }
}

// Reached only while IsInTransition holds, so the duration is above 0 and the blend weight stays
// below 1. At 0.05 s into a 0.2 s fade the weight is 0.25.
void Animator::ApplyFade(const AnimationClip* clip) {
    // The pose buffers are kept from frame to frame: sampling and blending reuse their storage.
    if (clip != nullptr) {
        _binding.Sample(*clip, _playhead.SampleTime(*clip), _sampled);
    } else {
        _sampled.Clear(_binding.BoneCount());
    }
    _binding.ApplyBlend(_fadeFrom, _sampled, _fadeElapsed / _fadeDuration);
}

// Binding and the final pose write also happen at a delta of 0, so a state entered by Play while
// the game is paused still shows its first pose.
void Animator::Advance(float deltaSeconds) {
    if (!HasState()) {
        return;
    }
    EnsureBound();
    if (deltaSeconds > 0.0f) {
        // Conditions only change with the parameters, and exit times only pass as the state plays on:
        // while neither happened, the transitions tried in vain need no second look.
        if (TransitionDue()) {
            TryTransition();
        }
        // Read after the first transition attempt, so a state entered this frame already moves its
        // own clip on.
        const AnimationClip* clip = _clip;
        if (HasState() && clip != nullptr) {
            const StatePlan& plan = _plans[_state];
            float speed = plan.speed;
            if (plan.speedParameter >= 0) {
                // The parameter scales the state's speed: 1.5 with a parameter value of 2 plays at
                // 3 times the clip's pace.
                speed *= _values[plan.speedParameter];
            }
            // Playing backwards is not supported: events would run in reverse.
            float seconds = std::max(0.0f, speed) * deltaSeconds;
            if (clip->events.empty()) {
                // Nothing to deliver, so nothing can change what plays while the clip moves on.
                _playhead.Advance(*clip, seconds, [](const AnimationEvent&) { return true; });
            } else if (!AdvanceWithEvents(*clip, seconds)) {
                // The animator no longer exists here, so no member may be read or written on the
                // way out.
                return;
            }
        }
        if (!HasState()) {
            return;
        }
        if (TransitionDue()) {
            TryTransition();
        }
        if (_fadeDuration > 0.0f) {
            // Fades run on plain game time, untouched by the state's speed. A fade begun this
            // frame counts this frame's delta too.
            _fadeElapsed += deltaSeconds;
        }
        _poseDirty = true;
    }
    if (_poseDirty) {
        ApplyPose();
    }
}

// The watch lives on the stack, so the result can still be read after a listener destroyed the
// animator. A mere state switch returns true, and Advance goes on with the new state.
bool Animator::AdvanceWithEvents(const AnimationClip& clip, float seconds) {
    struct Watch {
        bool alive;
        std::uint64_t generation;
    } watch{true, _generation};
    _playhead.Advance(clip, seconds, [this, &watch](const AnimationEvent& event) {
        // Only a frame that passes an event pays for watching over this animator.
        const Ref<Animator> self(this);
        _onEvent.Invoke(event);
        if (!self) {
            watch.alive = false;
            return false;
        }
        // A listener that switched the state, the controller, or this animator off ends the
        // clip's part of this frame.
        return _generation == watch.generation && IsActiveAndEnabled();
    });
    return watch.alive;
}

}  // namespace engine
