/*
 * Starts one-shot effects from a pool of timed copies keyed by the template's address. Play works
 * out the end time, Take reuses a free copy or has Make build one with spares, and OnUpdate
 * switches off the copies whose time is over. Make registers each copy in `_copies`, which is how
 * OnDestroy can clear them all from the scene.
 */
#include "game/units/ParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/units/AssetsManager.h"

namespace game {

void ParticleManager::Play(glm::vec3 playPosition, const ParticleTemplate* particle) {
    if (particle == nullptr || !particle->prefab) {
        return;
    }
    // Timed as a wait of the template's duration from now would be.
    const double endTime = GetEngine().GetTime().PreciseGameTime() + static_cast<double>(particle->duration);
    // A template lasting 1.5 played at game time 10.0 gets the end time 11.5.
    engine::GameObject* copy = Take(playPosition, *particle, endTime);
    copy->ForEachComponentInChildren<engine::ParticleSystem>(
        [](engine::ParticleSystem& system) { system.Play(); }, true);
}

engine::GameObject* ParticleManager::Take(glm::vec3 playPosition, const ParticleTemplate& particle,
                                          double endTime) {
    if (engine::GameObject* object = _copies.Take(&particle, endTime)) {
        // Placed while still switched off, so its systems come on where a new copy would.
        object->GetTransform().SetPositionAndRotation(playPosition, engine::Identity());
        object->SetActive(true);
        return object;
    }
    // Asked before Make registers the new copy, so the number of spares is worked out from the
    // pool as this miss found it.
    const std::size_t spares = _copies.SparesFor(&particle);
    engine::GameObject* object = Make(playPosition, particle, endTime, true);
    for (std::size_t i = 0; i < spares; ++i) {
        Make(playPosition, particle, endTime, false);
    }
    return object;
}

engine::GameObject* ParticleManager::Make(glm::vec3 playPosition, const ParticleTemplate& particle,
                                          double endTime, bool playing) {
    engine::GameObject* object = GetScene().Instantiate(particle.prefab, playPosition);
    object->SetName(particle.name);
    object->ForEachComponentInChildren<engine::ParticleSystem>(
        [](engine::ParticleSystem& system) { system.Reserve(); }, true);
    _copies.Add(*object, &particle, endTime, playing);
    return object;
}

void ParticleManager::Reserve(const ParticleTemplate* particle, std::size_t count) {
    if (particle == nullptr || !particle->prefab) {
        return;
    }
    // With 3 copies kept and a count of 5, two are made; with 6 kept, none.
    for (std::size_t kept = _copies.CountOf(particle); kept < count; ++kept) {
        Make(GetTransform().Position(), *particle, 0.0, false);
    }
}

void ParticleManager::OnUpdate() {
    _copies.SwitchOffEnded(GetEngine().GetTime().PreciseGameTime());
}

void ParticleManager::OnDestroy() {
    _copies.DestroyAll(GetScene());
}

}  // namespace game
