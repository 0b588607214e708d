#pragma once
// The engine's collider registry and ray casts. Colliders join when they become active and enabled and
// leave when they are disabled, deactivated or destroyed, so a cast only walks live shapes. An object
// whose destroy is pending is still hit until the end of the frame, when it is disabled.

#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, installed as a service on first use.
    static PhysicsWorld& Of(Engine& engine);

    // The nearest collider the ray meets within maxDistance whose object's layer is in the mask; none
    // when nothing is hit, the direction is zero or maxDistance is negative. A tie goes to the collider
    // that joined first.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kAllLayers) const;

    // In the order they joined.
    const std::vector<Collider*>& Colliders() const { return _colliders; }

private:
    friend class Collider;

    void Add(Collider& collider);
    void Remove(Collider& collider);

    std::vector<Collider*> _colliders;
};

}  // namespace engine
