#pragma once
// A projectile flying straight at constant speed to a followed point or a fixed one; on arrival it
// runs its callback, plays its impact effect and switches itself off.

#include "engine/core/Component.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {

class AssetsManager;
class ParticleManager;
struct ParticleTemplate;
struct ProjectileTemplate;

class Arrow : public engine::Component {
public:
    // What a shot does when it arrives; kept in the projectile itself, so a shot costs no allocation.
    using Callback = engine::InlineFunction<void(), 96>;

    static constexpr float DefaultSpeed = 5.0f;
    // Squared distance under which the projectile counts as arrived.
    static constexpr float ArrivalSqrDistance = 1e-10f;

    // Creates a copy of a projectile template (a straight or an arc projectile, with the template's
    // speed, curve, impact effect and trail) at a point and orientation. The caller shoots it at once.
    static Arrow* Spawn(engine::Scene& scene, const ProjectileTemplate& projectile,
                        const AssetsManager* assetsManager, glm::vec3 position, glm::quat rotation);

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetAdditionalParticle(const ParticleTemplate* particle) { _additionalParticle = particle; }

    // At a moving point (a fighter's hit point), optionally shifted by a random offset drawn now.
    void Shoot(Callback callback, engine::Transform* target, ParticleManager* particleManager,
               bool needRandomise);
    // At a fixed point, optionally keeping the orientation it was created with.
    void Shoot(Callback callback, glm::vec3 target, ParticleManager* particleManager, bool blockRotate);
    // One orientation step toward the point.
    void Rotate(glm::vec3 point);

    // Where it is flying this frame.
    glm::vec3 Destination() const;
    glm::vec3 RandomOffset() const { return _randomV; }
    bool HasTarget() const { return static_cast<bool>(_target); }

protected:
    friend class ProjectilePool;

    void OnUpdate() override { ValidateShoot(); }
    virtual void ValidateShoot();
    virtual void Calculate() {}
    // Arrival: callback, impact effect, switched off.
    void Explode();
    void TryExplode();
    // Done flying (arrived, or its target went away): switched off, and gone when no pool keeps it.
    void SwitchOff();
    // Back to the state of a copy just made from its template, before it is shot again.
    virtual void ResetFlight();

    float _speed = DefaultSpeed;
    const ParticleTemplate* _additionalParticle = nullptr;
    engine::Ref<engine::Transform> _target;
    glm::vec3 _targetVector3{0.0f};
    Callback _callback;
    engine::Ref<ParticleManager> _particleManager;
    bool _needRandomise = false;
    glm::vec3 _randomV{0.0f};
    bool _blockRotate = false;
    // Set when the pool that kept it let go while it was in flight.
    bool _destroyWhenSpent = false;

    // Destination() for the target already looked up.
    glm::vec3 DestinationOf(const engine::Transform* target) const;

private:
    glm::vec3 GenerateRandom();
};

}  // namespace game
