/*
 * Finds sprites and materials by exact name with a linear scan; the returned pointers lead into
 * the vectors, so adding elements can leave them dangling.
 */
#include "game/content/ArtData.h"

namespace game {

const engine::Sprite* ArtData::FindSprite(std::string_view name) const {
    for (const engine::Sprite& sprite : sprites) {
        if (sprite.name == name) {
            return &sprite;
        }
    }
    return nullptr;
}

const engine::Material* ArtData::FindMaterial(std::string_view name) const {
    for (const engine::Material& material : materials) {
        if (material.name == name) {
            return &material;
        }
    }
    return nullptr;
}

}  // namespace game
