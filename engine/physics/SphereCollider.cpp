/*
 * Tests rays against a sphere directly in world space, so no ray is mapped to local space. The
 * centre follows the full transform chain, while the radius takes the largest absolute axis of the
 * lossy scale, keeping the shape round under uneven scaling.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float LargestAxis(glm::vec3 scale) {
    const glm::vec3 size = glm::abs(scale);
    return std::max(size.x, std::max(size.y, size.z));
}

}  // namespace

glm::vec3 SphereCollider::WorldCenter() const {
    return PointToWorld(_center).point;
}

float SphereCollider::WorldRadius() const {
    return std::abs(_radius) * LargestAxis(PointToWorld(_center).lossyScale);
}

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const WorldPoint world = PointToWorld(_center);
    const glm::vec3 center = world.point;
    const float radius = std::abs(_radius) * LargestAxis(world.lossyScale);

    const glm::vec3 toOrigin = ray.origin - center;
    const float outside = glm::dot(toOrigin, toOrigin) - radius * radius;
    const float along = glm::dot(toOrigin, ray.direction);
    // Starting inside, or outside and heading away, is no hit.
    if (outside < 0.0f || along > 0.0f) {
        return false;
    }
    // Relies on a unit ray direction. From 5 units away, aimed at the centre of a radius 1 sphere:
    // outside 24, along -5, discriminant 1, distance 4.
    const float discriminant = along * along - outside;
    if (discriminant < 0.0f) {
        return false;
    }
    const float distance = -along - std::sqrt(discriminant);
    if (distance < 0.0f || distance > maxDistance) {
        return false;
    }
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    // A zero radius has no outward direction to divide out, so the normal faces back along the
    // ray.
    hit.normal = radius > 0.0f ? (hit.point - center) / radius : -ray.direction;
    return true;
}

}  // namespace engine
