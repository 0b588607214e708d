/*
 * Turns the turret part of the way to its target on each call, by a share that grows with the
 * frame time: 0.02 s gives 0.12.
 */
#include "game/units/UnitTower.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void UnitTower::Rotate(const engine::GameObject* target) {
    if (target == nullptr) {
        return;
    }
    engine::Transform& transform = GetTransform();
    const glm::vec3 direction = target->GetTransform().Position() - transform.Position();
    // A target at the turret's own position gives no direction to look in.
    if (engine::SqrMagnitude(direction) < 1e-10f) {
        return;
    }
    const glm::quat look = engine::LookRotation(direction, engine::kUp);
    glm::quat turned =
        engine::Slerp(transform.Rotation(), look, TurnRate * GetEngine().GetTime().FrameTime());
    // Only the turn about the vertical axis is kept, so the turret never tilts.
    turned.x = 0.0f;
    // Dropping x and z shortens the quaternion, so it is normalized below; one with almost nothing
    // left cannot be and is skipped.
    turned.z = 0.0f;
    if (turned.w * turned.w + turned.y * turned.y < 1e-12f) {
        return;
    }
    transform.SetRotation(engine::Normalize(turned));
}

}  // namespace game
