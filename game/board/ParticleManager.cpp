#include "game/board/ParticleManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/AssetsManager.h"

namespace game {

void ParticleManager::Play(glm::vec3 playPosition, const ParticleTemplate* particle) {
    if (particle == nullptr || !particle->prefab) {
        return;
    }
    // Timed as a wait of the template's duration from now would be.
    const double endTime = GetEngine().GetTime().PreciseGameTime() + static_cast<double>(particle->duration);
    engine::GameObject* copy = Take(playPosition, *particle, endTime);
    copy->ForEachComponentInChildren<engine::ParticleSystem>(
        [](engine::ParticleSystem& system) { system.Play(); }, true);
}

engine::GameObject* ParticleManager::Take(glm::vec3 playPosition, const ParticleTemplate& particle,
                                          double endTime) {
    bool gone = false;
    for (Copy& copy : _copies) {
        engine::GameObject* object = copy.object.Get();
        gone = gone || object == nullptr;
        if (object == nullptr || copy.playing || copy.particle != &particle || object->IsDestroyPending()) {
            continue;
        }
        engine::RetireIdentity(*object);
        copy.object = object;
        copy.playing = true;
        copy.endTime = endTime;
        // Placed while still switched off, so its systems come on where a new copy would.
        object->GetTransform().SetPositionAndRotation(playPosition, engine::Identity());
        object->SetActive(true);
        return object;
    }
    if (gone) {
        std::erase_if(_copies, [](const Copy& copy) { return !copy.object; });
    }
    // None of this template is free: a quarter more than it has are made at once and kept switched
    // off, so a crowd of hits bigger than any before, later in the battle, still finds one.
    const auto sameTemplate = [&particle](const Copy& copy) { return copy.particle == &particle; };
    const auto spares =
        static_cast<std::size_t>(std::count_if(_copies.begin(), _copies.end(), sameTemplate)) / 4;
    engine::GameObject* object = Make(playPosition, particle, endTime);
    for (std::size_t i = 0; i < spares; ++i) {
        Make(playPosition, particle, endTime)->SetActive(false);
        _copies.back().playing = false;
    }
    return object;
}

engine::GameObject* ParticleManager::Make(glm::vec3 playPosition, const ParticleTemplate& particle,
                                          double endTime) {
    engine::GameObject* object = GetScene().Instantiate(particle.prefab, playPosition);
    object->SetName(particle.name);
    _copies.push_back(Copy{&particle, engine::Ref<engine::GameObject>(object), endTime, true});
    return object;
}

void ParticleManager::OnUpdate() {
    const double now = GetEngine().GetTime().PreciseGameTime();
    for (Copy& copy : _copies) {
        if (copy.playing && now + engine::Time::DeadlineTolerance >= copy.endTime) {
            copy.playing = false;
            if (engine::GameObject* object = copy.object.Get()) {
                object->SetActive(false);
            }
        }
    }
}

void ParticleManager::OnDestroy() {
    for (Copy& copy : _copies) {
        if (engine::GameObject* object = copy.object.Get()) {
            GetScene().Destroy(object);
        }
    }
    _copies.clear();
}

}  // namespace game
