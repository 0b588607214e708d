/*
 * Keeps four maps from name to shared, read-only animation object, one map per kind. Add files an
 * object under the name it carries at that moment, the Find methods hand out shared ownership or
 * nullptr, and Of reaches the library through the engine. An object handed out stays alive for its
 * holder even after Add replaces the name.
 */
#pragma once
// The loaded animation data (clips, controllers, override sets, skeletons), found by name.

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideSet.h"
#include "engine/anim/SkeletonDefinition.h"

namespace engine {

class Engine;

class AnimationLibrary {
public:
    // The library the game installed on the engine (engine.AddService), or nullptr.
    static AnimationLibrary* Of(Engine& engine);

    std::shared_ptr<const AnimationClip> FindClip(const std::string& name) const {
        return Find(_clips, name);
    }
    std::shared_ptr<const AnimatorController> FindController(const std::string& name) const {
        return Find(_controllers, name);
    }
    std::shared_ptr<const AnimatorOverrideSet> FindOverrideSet(const std::string& name) const {
        return Find(_overrideSets, name);
    }
    std::shared_ptr<const SkeletonDefinition> FindSkeleton(const std::string& name) const {
        return Find(_skeletons, name);
    }

    // The reference is to the library's own map: a later Add shows through it, and it must not
    // outlive the library.
    const std::map<std::string, std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
    const std::map<std::string, std::shared_ptr<const AnimatorController>>& Controllers() const {
        return _controllers;
    }
    const std::map<std::string, std::shared_ptr<const AnimatorOverrideSet>>& OverrideSets() const {
        return _overrideSets;
    }
    const std::map<std::string, std::shared_ptr<const SkeletonDefinition>>& Skeletons() const {
        return _skeletons;
    }

    // Adding a name that is already there replaces it.
    void Add(std::shared_ptr<const AnimationClip> clip) { _clips[clip->name] = std::move(clip); }
    // The argument must not be null, as its name is read for the key. std::move is only a cast, so
    // the name is still readable; the pointer is moved when the assignment runs.
    void Add(std::shared_ptr<const AnimatorController> controller) {
        _controllers[controller->name] = std::move(controller);
    }
    void Add(std::shared_ptr<const AnimatorOverrideSet> set) { _overrideSets[set->name] = std::move(set); }
    void Add(std::shared_ptr<const SkeletonDefinition> skeleton) {
        _skeletons[skeleton->name] = std::move(skeleton);
    }

private:
    template <class T>
    static std::shared_ptr<const T> Find(const std::map<std::string, std::shared_ptr<const T>>& map,
                                         const std::string& name) {
        // find, unlike operator[], adds no empty entry for an unknown name, and it works on a
        // const map.
        auto found = map.find(name);
        return found != map.end() ? found->second : nullptr;
    }

    std::map<std::string, std::shared_ptr<const AnimationClip>> _clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
    std::map<std::string, std::shared_ptr<const AnimatorOverrideSet>> _overrideSets;
    std::map<std::string, std::shared_ptr<const SkeletonDefinition>> _skeletons;
};

}  // namespace engine
