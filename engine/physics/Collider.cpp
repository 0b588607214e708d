#include "engine/physics/Collider.h"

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

Collider::WorldFrame Collider::ComputeWorldFrame() const {
    WorldFrame frame;
    frame.linear = glm::mat3(1.0f);
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        const glm::vec3 scale = at->LocalScale();
        glm::mat3 local = glm::mat3_cast(at->LocalRotation());
        local[0] *= scale.x;
        local[1] *= scale.y;
        local[2] *= scale.z;
        frame.linear = local * frame.linear;
        frame.translation = local * frame.translation + at->LocalPosition();
        frame.lossyScale *= scale;
    }
    return frame;
}

}  // namespace engine
