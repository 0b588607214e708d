#pragma once
// The game's generated pictures, painted from the art data's recipes the renderer draws on first use:
// every sprite and material of art/, the nation flags, the level strip's landscapes and the unit
// portraits.

#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
class RenderAssets;
}  // namespace engine

namespace game {

class GameContent;
struct UnitModel;

struct GameArt {
    // Registers every sprite and material of the art data, flag and environment icon not registered
    // yet.
    static void Register(const GameContent& content, engine::RenderAssets& assets);

    // One flag sprite per nation under its sprite name, painted as its stripes and emblem in the art
    // data's frame.
    static void RegisterFlags(const GameContent& content, engine::RenderAssets& assets);
    // One small landscape per environment image the levels name, painted as its type's landscape.
    static void RegisterEnvironmentIcons(const GameContent& content, engine::RenderAssets& assets);

    // One mesh of a portrait, placed in the model's own space.
    struct PortraitPart {
        std::shared_ptr<const engine::Mesh> mesh;
        glm::mat4 model{1.0f};
        glm::vec4 tint{1.0f};
    };
    // The model's intact look (body and live parts, facing +z), as a portrait shows it.
    static std::vector<PortraitPart> PortraitParts(const UnitModel& model, engine::RenderAssets& assets,
                                                   const glm::mat4& pose = glm::mat4(1.0f));
};

}  // namespace game
