#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Whether the ray can reach the sphere within maxDistance; true whenever it starts inside.
bool MayReach(const Ray& ray, float maxDistance, glm::vec3 center, float radius) {
    const glm::vec3 toOrigin = ray.origin - center;
    const float outside = glm::dot(toOrigin, toOrigin) - radius * radius;
    if (outside <= 0.0f) {
        return true;
    }
    const float along = glm::dot(toOrigin, ray.direction);
    const float discriminant = along * along - outside;
    return along < 0.0f && discriminant >= 0.0f && -along - std::sqrt(discriminant) <= maxDistance;
}

}  // namespace

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Most boxes are far from the ray: a bounding sphere turns them away before the exact test.
    const WorldPoint bound = PointToWorld(_center);
    if (!MayReach(ray, maxDistance, bound.point, glm::length(_size) * 0.5f * bound.stretchBound * 1.0001f)) {
        return false;
    }
    glm::vec3 origin;
    glm::vec3 direction;
    // A box squashed flat by a zero scale has no inside to hit.
    if (!RayToLocal(ray, origin, direction)) {
        return false;
    }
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
    hit.normal = NormalToWorld(localNormal);
    return true;
}

}  // namespace engine
