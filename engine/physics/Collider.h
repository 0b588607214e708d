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

    // The ray in the object's local space (scale, rotation and the parents included). The direction is
    // left unnormalised, so a local ray parameter is still a world distance along the ray. False when a
    // zero scale flattens the object.
    bool RayToLocal(const Ray& ray, glm::vec3& origin, glm::vec3& direction) const;
    // A local surface normal as a unit world normal.
    glm::vec3 NormalToWorld(glm::vec3 localNormal) const;
    // A local point in the world with the object's lossy world scale, and a bound on how much the
    // object's map stretches any length (the product of each level's largest scale axis); one walk.
    struct WorldPoint {
        glm::vec3 point{0.0f};
        glm::vec3 lossyScale{1.0f};
        float stretchBound = 1.0f;
    };
    WorldPoint PointToWorld(glm::vec3 localPoint) const;

private:
    friend class PhysicsWorld;

    // The world this collider is registered with, while it is.
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine
