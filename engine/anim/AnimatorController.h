#pragma once
// A state machine as data: parameters, states playing clips, transitions on conditions, a default state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode {
    Equals,   // a bool equals `value`
    Trigger,  // a trigger is set
    Greater,  // a float is above `threshold`
    Less,     // a float is below `threshold`
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    bool value = true;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string clipName;  // the clip as the controller names it; an override set may replace it
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int speedParameter = -1;  // a float parameter multiplying the speed, or -1
};

// All conditions must hold. With an exit time the transition waits until the state has played that
// far (normalised, loops counted). From any state (`from` = -1) it leaves every state but those in
// `except`, and its own destination only when `canTransitionToSelf` (which then restarts it).
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;  // seconds of cross-fade from the old pose
    bool canTransitionToSelf = false;
    std::vector<int> except;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are tried before a state's own
    int defaultState = 0;

    int FindState(const std::string& stateName) const;
    int FindParameter(const std::string& parameterName) const;
    int FindParameter(int id) const;
};

}  // namespace engine
