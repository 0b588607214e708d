/*
 * Keeps a collider's registration in step with its enabled state and maps rays, points and normals
 * between world and local space. Enabling joins the engine's physics world; disabling or
 * destruction leaves it through _world, which PhysicsWorld sets and clears. Rays are mapped from
 * the root transform down, points and normals from the object up.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

GameObject& RaycastHit::GetGameObject() const {
    return collider->GetGameObject();
}

Collider::~Collider() {
    // A collider torn down without its disable step must not stay in the world.
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetEngine()).Add(*this);
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

namespace {

// Parents first, so each level undoes its own translation, rotation and scale in turn.
bool IntoLocal(const Transform& transform, glm::vec3& origin, glm::vec3& direction) {
    if (const Transform* parent = transform.Parent();
        parent != nullptr && !IntoLocal(*parent, origin, direction)) {
        return false;
    }
    const glm::vec3 scale = transform.LocalScale();
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        return false;
    }
    // The conjugate undoes the rotation only while the quaternion is of unit length.
    const glm::quat inverse = glm::conjugate(transform.LocalRotation());
    origin = (inverse * (origin - transform.LocalPosition())) / scale;
    // At scale 2, a ray from x = -5 along +x becomes origin -2.5, direction 0.5; it meets a local
    // face at -0.5 at parameter 4, the world distance.
    direction = (inverse * direction) / scale;
    return true;
}

}  // namespace

bool Collider::RayToLocal(const Ray& ray, glm::vec3& origin, glm::vec3& direction) const {
    origin = ray.origin;
    direction = ray.direction;
    return IntoLocal(GetTransform(), origin, direction);
}

glm::vec3 Collider::NormalToWorld(glm::vec3 localNormal) const {
    // Normals go through the inverse transpose: divide by the scale, then turn.
    glm::vec3 normal = localNormal;
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        // A zero scale axis would divide by zero here, so callers need RayToLocal to succeed
        // first.
        normal = at->LocalRotation() * (normal / at->LocalScale());
    }
    return Normalized(normal);
}

Collider::WorldPoint Collider::PointToWorld(glm::vec3 localPoint) const {
    WorldPoint world;
    world.point = localPoint;
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        const glm::vec3 scale = at->LocalScale();
        world.point = at->LocalPosition() + at->LocalRotation() * (scale * world.point);
        world.lossyScale *= scale;
        const glm::vec3 size = glm::abs(scale);
        // Scales (2,1,1) under (1,3,1) give 6, which holds however the levels are turned.
        world.stretchBound *= std::max(size.x, std::max(size.y, size.z));
    }
    return world;
}

}  // namespace engine
