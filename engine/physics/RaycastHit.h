#pragma once
// What a ray cast found: the collider, where the ray met its surface, how far along the ray, the surface
// normal.

#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;

// Valid for the current call only: hold the collider's object through a Ref across frames.
struct RaycastHit {
    GameObject& GetGameObject() const;

    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
