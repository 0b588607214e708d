#pragma once
// The game's art as data (assets/art/): the palette, the materials and every painted picture's
// recipe. Scenes register it with the renderer; changing it needs no rebuild.

#include <map>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/content/ArtPalette.h"
#include "game/content/EnvironnementType.h"

namespace game {

struct ArtData {
    // How every nation's flag is painted around its stripes and emblem (content/nations.json).
    struct FlagLook {
        glm::vec2 size{150.0f, 100.0f};
        glm::vec4 emblemArea{0.0f, 0.0f, 1.0f, 1.0f};
        engine::SpriteLayer frame;
    };

    ArtPalette palette;
    std::vector<engine::Material> materials;
    std::vector<engine::Sprite> sprites;
    FlagLook flag;
    // The level strip's picture of each environment type; each level's image is painted as its type's.
    std::map<EnvironnementType, engine::Sprite> landscapes;

    // nullptr when no sprite or material has that name.
    const engine::Sprite* FindSprite(std::string_view name) const;
    const engine::Material* FindMaterial(std::string_view name) const;
};

}  // namespace game
