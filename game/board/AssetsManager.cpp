/*
 * Looks assets up by walking the manager's lists in order, so with duplicate names the first entry
 * wins. The pointers handed out point into those lists and hold only while a list's storage stays
 * unchanged; a missing name gives null.
 */
#include "game/board/AssetsManager.h"

namespace game {

namespace {
template <class T>
const T* FindByName(const std::vector<T>& list, std::string_view name) {
    for (const T& item : list) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}
}  // namespace

const NamedSprite* AssetsManager::GetSellStateSprite(bool state) const {
    return GetSprite(state ? ActiveSellSpriteName : InactiveSellSpriteName);
}

const NamedMaterial* AssetsManager::GetMaterial(std::string_view name) const {
    return FindByName(_materials, name);
}

const ParticleTemplate* AssetsManager::GetParticle(std::string_view name) const {
    return FindByName(_particleSystems, name);
}

// The nation type gives a sprite name, which is then looked up in turn, so null means an unlisted
// nation or a missing sprite.
const NamedSprite* AssetsManager::GetNationIcon(NationType nationType) const {
    for (const Nation& nation : _nations) {
        if (nation.NationType == nationType) {
            return GetSprite(nation.Sprite);
        }
    }
    return nullptr;
}

const NamedSprite* AssetsManager::GetSprite(std::string_view name) const {
    return FindByName(_sprites, name);
}

}  // namespace game
