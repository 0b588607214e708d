/*
 * Builds projectiles from templates and flies them in a straight line until they land. Shoot
 * stores the target, the callback and the flags; from then on the frame update moves the
 * projectile, turns it and tests for arrival. Landing leads to Explode, which runs the callback,
 * plays the impact effect and switches the object off, while a target that went inactive leads to
 * switching off alone. ResetFlight has to clear one shot's state before the same object is shot
 * again.
 */
#include "game/combat/Arrow.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/ArcArrow.h"
#include "game/content/ProjectileTemplate.h"
#include "game/content/UnitModel.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/ParticleManager.h"

namespace game {

namespace {

// The designed keys; their slopes are set when the arc is pinned to its start and target heights.
std::vector<engine::Keyframe> ToKeyframes(const std::vector<ProjectileTemplate::CurveKey>& keys) {
    std::vector<engine::Keyframe> frames;
    frames.reserve(keys.size());
    for (const auto& key : keys) {
        frames.push_back({key.time, key.value, 0.0f, 0.0f});
    }
    return frames;
}

}  // namespace

Arrow* Arrow::Spawn(engine::Scene& scene, const ProjectileTemplate& projectile,
                    const AssetsManager* assetsManager, glm::vec3 position, glm::quat rotation) {
    engine::GameObject* object = scene.CreateGameObject(projectile.name);
    object->GetTransform().SetPositionAndRotation(position, rotation);
    Arrow* arrow = nullptr;
    // An arc needs at least a start and an end key to pin; a template with fewer gets a straight
    // projectile.
    if (projectile.arc && projectile.arcCurve.size() >= 2) {
        auto* arc = object->AddComponent<ArcArrow>();
        arc->SetAnimationCurve(engine::AnimationCurve(ToKeyframes(projectile.arcCurve)));
        arrow = arc;
    } else {
        arrow = object->AddComponent<Arrow>();
    }
    arrow->SetSpeed(projectile.speed);
    if (projectile.model != nullptr) {
        // Drawn in the plain look; a wreck has no meaning for a shot in flight.
        const std::vector<engine::GameObject*> parts =
            GameUnit::BuildParts(scene, *projectile.model, object->GetTransform(), nullptr);
        // Relies on BuildParts returning its objects in the order of the model's parts, as one
        // index is used for both.
        for (size_t i = 0; i < parts.size(); ++i) {
            if (projectile.model->parts[i].group == ModelPart::Group::Wreck) {
                parts[i]->SetActive(false);
            }
        }
    }
    // Without an assets manager or an effect name the particle stays null, and Explode then skips
    // the effect.
    if (assetsManager != nullptr && !projectile.impactParticle.empty()) {
        arrow->SetAdditionalParticle(assetsManager->GetParticle(projectile.impactParticle));
    }
    if (projectile.trail) {
        auto* trail = object->AddComponent<engine::TrailRenderer>();
        trail->SetColor(glm::vec4(projectile.trail->color, 1.0f));
        trail->SetWidth(projectile.trail->width);
        trail->SetTime(projectile.trail->time);
    }
    return arrow;
}

void Arrow::Shoot(Callback callback, engine::Transform* target, ParticleManager* particleManager,
                  bool needRandomise) {
    _particleManager = particleManager;
    _needRandomise = needRandomise;
    // Set before Calculate, because an arc reads the target's height there. The random offset may
    // be drawn afterwards since it has no height and leaves the pinned end valid.
    _target = target;
    Calculate();
    _callback = std::move(callback);
    if (_needRandomise) {
        _randomV = GenerateRandom();
    }
}

void Arrow::Shoot(Callback callback, glm::vec3 target, ParticleManager* particleManager, bool blockRotate) {
    _particleManager = particleManager;
    _blockRotate = blockRotate;
    // Must precede Calculate, which takes the end height of an arc from this point when no target
    // is followed.
    _targetVector3 = target;
    Calculate();
    _callback = std::move(callback);
}

// The offset falls in a square reaching one unit to either side on the ground, not in a circle; x
// is drawn before z, so swapping the two changes what a given random sequence yields.
glm::vec3 Arrow::GenerateRandom() {
    engine::Random& random = GetEngine().GetRandom();
    const float x = random.Range(-1.0f, 1.0f);
    const float z = random.Range(-1.0f, 1.0f);
    return {x, 0.0f, z};
}

glm::vec3 Arrow::Destination() const {
    return DestinationOf(_target.Get());
}

// The target's position is read anew on each call, so the destination moves with it, while the
// random offset stays the one drawn at launch.
glm::vec3 Arrow::DestinationOf(const engine::Transform* target) const {
    glm::vec3 destination = target != nullptr ? target->Position() : _targetVector3;
    if (_needRandomise) {
        destination += _randomV;
    }
    return destination;
}

void Arrow::Rotate(glm::vec3 point) {
    if (_blockRotate) {
        return;
    }
    const glm::vec3 direction = point - GetTransform().Position();
    // Too short a direction gives no usable heading, so the last orientation is kept, as happens
    // on the landing step.
    if (glm::length(direction) < 1e-5f) {
        return;
    }
    GetTransform().SetRotation(engine::LookRotation(direction, engine::kForward));
}

void Arrow::ValidateShoot() {
    // Looked up once: the target cannot go away during the step, only its object switch off.
    engine::Transform* const target = _target.Get();
    if (target == nullptr && engine::SqrMagnitude(_targetVector3) < ArrivalSqrDistance) {
        return;  // never launched
    }
    const glm::vec3 destination = DestinationOf(target);
    engine::Transform& transform = GetTransform();
    const float step = _speed * GetEngine().GetTime().FrameTime();
    const glm::vec3 position = transform.Position();
    // The landing test's distance and a MoveTowards step with the very same sums, the distance
    // worked out once for both.
    const glm::vec3 toTarget = destination - position;
    const float sqrDistance = engine::SqrMagnitude(toTarget);
    const float distance = std::sqrt(sqrDistance);
    // Landing covers any distance within one step, so the projectile cannot overshoot: at speed 5
    // and a frame of 0.02 s the step is 0.1, and a target 0.08 away is reached at once. It also
    // keeps a zero distance out of the division below.
    const bool lands =
        distance <= step || sqrDistance == 0.0f || (step >= 0.0f && sqrDistance <= step * step);
    // Landing copies the destination exactly, which is what lets the very small arrival distance
    // below be met.
    transform.SetPosition(lands ? destination : position + toTarget / distance * step);
    Rotate(destination);
    if (target != nullptr && !target->GetGameObject().ActiveInHierarchy()) {
        SwitchOff();
    }
    // The target's place has not changed since the step above; no need to work it out again.
    if (engine::SqrDistance(transform.Position(), destination) < ArrivalSqrDistance) {
        Explode();
    }
}

void Arrow::TryExplode() {
    if (engine::SqrDistance(GetTransform().Position(), Destination()) < ArrivalSqrDistance) {
        Explode();
    }
}

void Arrow::Explode() {
    // The callback may end the battle and with it the scene's units; take it out first so it runs once.
    Callback callback = std::move(_callback);
    if (callback) {
        callback();
    }
    _target.Reset();
    if (_additionalParticle != nullptr) {
        // Looked up after the callback has run, since that may have taken the manager away.
        if (ParticleManager* particles = _particleManager.Get()) {
            particles->Play(GetTransform().Position(), _additionalParticle);
        }
    }
    SwitchOff();
}

void Arrow::SwitchOff() {
    GetGameObject().SetActive(false);
    if (_destroyWhenSpent) {
        GetScene().Destroy(&GetGameObject());
    }
}

// Speed and impact effect stay, as they come from the template. The flags must be cleared here
// because each Shoot overload sets only its own, and the zero target point is what marks a
// projectile as not launched.
void Arrow::ResetFlight() {
    _target.Reset();
    _targetVector3 = glm::vec3(0.0f);
    _callback.Reset();
    _particleManager.Reset();
    _needRandomise = false;
    _randomV = glm::vec3(0.0f);
    _blockRotate = false;
    _destroyWhenSpent = false;
}

}  // namespace game
