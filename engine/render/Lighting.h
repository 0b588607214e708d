#pragma once
// The scene's one sun: the way its light travels, shared by the shading of the meshes and by the
// shadows laid on the ground, so that both agree.

#include "engine/math/Math.h"

namespace engine {

struct Lighting {
    // (-0.35, -1, 0.45) normalised: from above, a little from the right and behind the camera.
    static constexpr glm::vec3 SunDirection{-0.30406f, -0.86874f, 0.39093f};

    // Where the shadow of a point `height` above the ground falls, from the ground point under it.
    static glm::vec3 ShadowOffset(float height) {
        return glm::vec3(SunDirection.x, 0.0f, SunDirection.z) * (height / -SunDirection.y);
    }
};

}  // namespace engine
