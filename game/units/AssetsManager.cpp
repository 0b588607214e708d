/*
 * Looks assets up by name or nation with a linear scan: the first match wins and null means
 * nothing matched. Material and particle results point into the manager's own vectors, so
 * replacing those lists leaves earlier pointers dangling, while sprites are shared and outlive
 * their list.
 */
#include "game/units/AssetsManager.h"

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

AssetsManager::SpritePtr AssetsManager::GetSellStateSprite(bool state) const {
    return GetSprite(state ? ActiveSellSpriteName : InactiveSellSpriteName);
}

const NamedMaterial* AssetsManager::GetMaterial(std::string_view name) const {
    return FindByName(_materials, name);
}

const ParticleTemplate* AssetsManager::GetParticle(std::string_view name) const {
    return FindByName(_particleSystems, name);
}

AssetsManager::SpritePtr AssetsManager::GetNationIcon(NationType nationType) const {
    for (const Nation& nation : _nations) {
        if (nation.NationType == nationType) {
            return GetSprite(nation.Sprite);
        }
    }
    return nullptr;
}

AssetsManager::SpritePtr AssetsManager::GetSprite(std::string_view name) const {
    for (const SpritePtr& sprite : _sprites) {
        // Empty entries in the sprite list are skipped, so a slot without a sprite cannot break
        // the search.
        if (sprite && sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}

}  // namespace game
