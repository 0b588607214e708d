#pragma once
// How a particle system emits and moves its particles; set on the effect's template.

#include "engine/math/Math.h"

namespace engine {

struct ParticleSettings {
    // One emission cycle in seconds; a non-looping system stops emitting at its end.
    float duration = 1.0f;
    bool looping = false;
    // Starts playing whenever the system becomes active.
    bool playOnAwake = false;

    float startLifetime = 1.0f;  // seconds
    float startSpeed = 5.0f;     // world units per second
    float startSize = 1.0f;      // world units, the billboard's side
    glm::vec4 startColor{1.0f};
    // Particles grow or shrink to startSize * endSizeFactor and fade to endColor over their lives.
    float endSizeFactor = 1.0f;
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    // Multiplies the world's gravity (9.81 down); 0 floats.
    float gravityModifier = 0.0f;

    float rateOverTime = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles at the start of each cycle
    int maxParticles = 1000;
    // Directions within this angle (degrees) of the object's up axis; 180 emits all around.
    float spreadAngle = 25.0f;
};

}  // namespace engine
