/*
 * Looks the animation library up among the engine's services.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/core/Engine.h"

namespace engine {

AnimationLibrary* AnimationLibrary::Of(Engine& engine) {
    return engine.GetService<AnimationLibrary>();
}

}  // namespace engine
