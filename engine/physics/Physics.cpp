/*
 * Looks up the current engine on each call and hands the cast to its physics world, which the
 * first cast may install.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask layerMask) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return std::nullopt;
    }
    return PhysicsWorld::Of(*engine).Raycast(ray, maxDistance, layerMask);
}

}  // namespace engine
