#pragma once
// A box collider: a centre and size in the object's local space, turned and scaled with its transform.

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(glm::vec3 center, glm::vec3 size) : _center(center), _size(size) {}

    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) { _center = center; }
    // Local units; a negative axis counts as its length.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) { _size = size; }

    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace engine
