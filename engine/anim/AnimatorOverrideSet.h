#pragma once
// Clips of one unit kind put in place of a controller's own, by the controller's clip names.

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorOverrideSet {
public:
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;  // controller clip name -> clip

    // The clip a state plays under this set.
    const AnimationClip* ClipFor(const AnimatorState& state) const {
        auto found = clips.find(state.clipName);
        return found != clips.end() ? found->second.get() : state.clip.get();
    }
};

}  // namespace engine
