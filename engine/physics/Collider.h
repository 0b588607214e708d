#pragma once
// The base of the shapes a ray cast can hit. A collider takes part while it is active and enabled,
// on its object's layer (GameObject::Layer); the hit reports this component, so put it on the object
// whose components the hit must find.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    // Fills distance, point and normal when the ray meets the shape from outside within maxDistance.
    // A ray that starts inside the shape does not hit it.
    virtual bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;

    // The object's local-to-world map as a linear part and a translation (scale, rotation and the
    // parents included), plus the lossy world scale; one walk up the tree.
    struct WorldFrame {
        glm::mat3 linear{1.0f};
        glm::vec3 translation{0.0f};
        glm::vec3 lossyScale{1.0f};
    };
    WorldFrame ComputeWorldFrame() const;

private:
    friend class PhysicsWorld;

    // The world this collider is registered with, while it is.
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine
