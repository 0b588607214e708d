#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const WorldFrame frame = ComputeWorldFrame();
    // A box squashed flat by a zero scale has no inside to hit.
    const float determinant = glm::determinant(frame.linear);
    if (!(std::abs(determinant) > 1e-18f)) {
        return false;
    }
    const glm::mat3 toLocal = glm::inverse(frame.linear);
    // The map is affine, so with the world direction left unnormalised in local space the slab
    // parameters below stay in world distance along the ray.
    const glm::vec3 origin = toLocal * (ray.origin - frame.translation);
    const glm::vec3 direction = toLocal * ray.direction;
    const glm::vec3 half = glm::abs(_size) * 0.5f;
    const glm::vec3 min = _center - half;
    const glm::vec3 max = _center + half;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) {
                return false;
            }
            continue;
        }
        // Moving toward +axis enters through the min face, whose normal points to -axis.
        const bool positive = direction[axis] > 0.0f;
        const float near = ((positive ? min[axis] : max[axis]) - origin[axis]) / direction[axis];
        const float far = ((positive ? max[axis] : min[axis]) - origin[axis]) / direction[axis];
        const float sign = positive ? -1.0f : 1.0f;
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, far);
        if (enter > exit) {
            return false;
        }
    }
    // Starting inside (or with the box behind) is no hit.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) {
        return false;
    }
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = Normalized(glm::transpose(toLocal) * localNormal);
    return true;
}

}  // namespace engine
