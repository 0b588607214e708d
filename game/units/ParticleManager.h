#pragma once
// Plays one-shot particle effects at a point. Each template's copies are kept and played again once
// their time is over, so a battle full of hits builds no new effects.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TimedCopies.h"
#include "engine/math/Math.h"

namespace game {

struct ParticleTemplate;

class ParticleManager : public engine::Component {
public:
    // A copy plays for the template's duration of game time; this manager switches it off then, so
    // it is cleaned up even when the caller is gone. A reused copy plays as a new one: Refs to what
    // it was before read as none.
    void Play(glm::vec3 playPosition, const ParticleTemplate* particle);

    // Keeps at least `count` copies of the template ready to play, made now and switched off.
    void Reserve(const ParticleTemplate* particle, std::size_t count);

    // Copies kept, playing or waiting to be played again.
    std::size_t PoolSize() const { return _copies.Size(); }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // A copy of the template that is free to play again, or a new one.
    engine::GameObject* Take(glm::vec3 playPosition, const ParticleTemplate& particle, double endTime);
    // A new copy of the template, kept as playing until `endTime` or switched off.
    engine::GameObject* Make(glm::vec3 playPosition, const ParticleTemplate& particle, double endTime,
                             bool playing);

    engine::TimedCopies _copies;
};

}  // namespace game
