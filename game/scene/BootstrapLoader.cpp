/*
 * Hands sceneName to the scene manager when the component starts.
 */
#include "game/scene/BootstrapLoader.h"

#include "engine/core/Engine.h"

namespace game {

void BootstrapLoader::OnStart() {
    GetEngine().GetSceneManager().LoadScene(sceneName);
}

}  // namespace game
