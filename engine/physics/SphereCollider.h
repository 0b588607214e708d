#pragma once
// A sphere collider: a centre in the object's local space and a radius scaled by the largest axis of
// the object's world scale.

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(glm::vec3 center, float radius) : _center(center), _radius(radius) {}

    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }
    // Local units; a negative radius counts as its length.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
