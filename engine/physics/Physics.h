#pragma once
// Ray casts against the live engine's colliders, for game code that has no engine at hand.

#include <limits>
#include <optional>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    // PhysicsWorld::Raycast on Engine::Current(); none without an engine.
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             LayerMask layerMask = kAllLayers);
};

}  // namespace engine
