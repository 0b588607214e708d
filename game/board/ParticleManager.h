#pragma once
// Plays one-shot particle effects at a point and cleans each copy up when it has played.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace game {

struct ParticleTemplate;

class ParticleManager : public engine::Component {
public:
    // The copy lives on this manager's routine, so it is cleaned up even when the caller is gone.
    void Play(glm::vec3 playPosition, const ParticleTemplate* particle);

private:
    engine::Routine PlayRoutine(engine::Ref<engine::GameObject> copy, float duration);
};

}  // namespace game
