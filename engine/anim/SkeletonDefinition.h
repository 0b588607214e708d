#pragma once
// Which model parts the poses of a kind of model move: bone names mapped to part names.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct SkeletonBone {
    std::string name;
    // Part names tried in order; the first found under the animated object is the bone (a model may
    // call its rotor "rotor" or "propeller").
    std::vector<std::string> parts;
    // The point the bone turns about, in the part's own space at rest (a shoulder, a hip).
    glm::vec3 pivot{0.0f};
};

class SkeletonDefinition {
public:
    std::string name;
    std::vector<SkeletonBone> bones;

    const SkeletonBone* FindBone(const std::string& boneName) const {
        for (const SkeletonBone& bone : bones) {
            if (bone.name == boneName) {
                return &bone;
            }
        }
        return nullptr;
    }
};

}  // namespace engine
