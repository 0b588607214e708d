#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : _colliders) {
        collider->_world = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (PhysicsWorld* world = engine.GetService<PhysicsWorld>(); world != nullptr) {
        return *world;
    }
    return engine.AddService(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider._world == this) {
        return;
    }
    if (collider._world != nullptr) {
        collider._world->Remove(collider);
    }
    _colliders.push_back(&collider);
    collider._world = this;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider._world != this) {
        return;
    }
    // Ordered erase keeps "first joined wins a tie" true after removals.
    std::erase(_colliders, &collider);
    collider._world = nullptr;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& cast, float maxDistance,
                                                LayerMask layerMask) const {
    // Distances are measured along a unit direction even when a caller filled the ray by hand.
    const Ray ray(cast.origin, cast.direction);
    // Negative and NaN distances, and rays without a direction, see nothing.
    if (!(maxDistance >= 0.0f) || ray.direction == glm::vec3(0.0f)) {
        return std::nullopt;
    }
    std::optional<RaycastHit> nearest;
    float limit = maxDistance;
    RaycastHit hit;
    for (Collider* collider : _colliders) {
        if (!LayerInMask(collider->GetGameObject().Layer(), layerMask)) {
            continue;
        }
        if (collider->Intersect(ray, limit, hit) && (!nearest || hit.distance < nearest->distance)) {
            hit.collider = collider;
            nearest = hit;
            limit = hit.distance;
        }
    }
    return nearest;
}

}  // namespace engine
