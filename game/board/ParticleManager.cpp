#include "game/board/ParticleManager.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AssetsManager.h"

namespace game {

void ParticleManager::Play(glm::vec3 playPosition, const ParticleTemplate* particle) {
    if (particle == nullptr || !particle->prefab) {
        return;
    }
    engine::GameObject* copy = GetScene().Instantiate(particle->prefab, playPosition);
    copy->SetName(particle->name);
    for (engine::ParticleSystem* system : copy->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        system->Play();
    }
    StartRoutine(PlayRoutine(engine::Ref<engine::GameObject>(copy), particle->duration));
}

engine::Routine ParticleManager::PlayRoutine(engine::Ref<engine::GameObject> copy, float duration) {
    co_await engine::WaitSeconds(duration);
    if (copy) {
        GetScene().Destroy(copy.Get());
    }
}

}  // namespace game
