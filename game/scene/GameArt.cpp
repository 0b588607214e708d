/*
 * Fills the engine's sprite and material registry from the game content, and lays out the meshes
 * of a unit's portrait. Register goes first through the art data's own sprites and materials, then
 * the flags, then the landscape icons. Each step skips names the registry already has, so the
 * earliest registration wins and an art sprite takes precedence over a generated flag of the same
 * name. PortraitParts stands apart from that path and uses the registry just to obtain part
 * meshes.
 */
#include "game/scene/GameArt.h"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "game/content/ArtData.h"
#include "game/content/GameContent.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "game/content/Nation.h"
#include "game/content/UnitModel.h"
#include "game/units/PartMesh.h"

namespace game {

void GameArt::Register(const GameContent& content, engine::RenderAssets& assets) {
    const ArtData& art = content.Art();
    for (const engine::Sprite& sprite : art.sprites) {
        if (assets.FindSprite(sprite.name) == nullptr) {
            assets.RegisterSprite(sprite);
        }
    }
    for (const engine::Material& material : art.materials) {
        if (assets.FindMaterial(material.name) == nullptr) {
            assets.RegisterMaterial(material);
        }
    }
    RegisterFlags(content, assets);
    RegisterEnvironmentIcons(content, assets);
}

void GameArt::RegisterFlags(const GameContent& content, engine::RenderAssets& assets) {
    const ArtData::FlagLook& look = content.Art().flag;
    for (const Nation& nation : content.Nations()) {
        // Nations that share a sprite name get the flag of the first one. Skipping an empty colour
        // list also keeps the division by the stripe count below away from zero.
        if (nation.Sprite.empty() || assets.FindSprite(nation.Sprite) != nullptr ||
            nation.flag.colors.empty()) {
            continue;
        }
        engine::Sprite flag;
        flag.name = nation.Sprite;
        flag.size = look.size;
        const auto count = static_cast<float>(nation.flag.colors.size());
        for (std::size_t i = 0; i < nation.flag.colors.size(); ++i) {
            engine::SpriteLayer stripe;
            stripe.color = glm::vec4(nation.flag.colors[i], 1.0f);
            // Each stripe spans a to b of the flag, and the next one starts at the same b, so no
            // gap opens between them. With three horizontal colours the first gets a = 0 and b =
            // 1/3, giving the area (0, 2/3, 1, 1), the top third; vertical stripes would give (0,
            // 0, 1/3, 1), the left third.
            const float a = static_cast<float>(i) / count;
            const float b = static_cast<float>(i + 1) / count;
            // The first stripe is at the top or the left; areas count from the bottom-left.
            stripe.area = nation.flag.direction == Nation::Flag::Direction::Horizontal
                              ? glm::vec4(0.0f, 1.0f - b, 1.0f, 1.0f - a)
                              : glm::vec4(a, 0.0f, b, 1.0f);
            flag.recipe.push_back(stripe);
        }
        if (nation.flag.emblem.has_value()) {
            engine::SpriteLayer emblem;
            // Shapes other than Star become a circle, so a new emblem shape needs its own case
            // here.
            emblem.shape = nation.flag.emblem->shape == Nation::Emblem::Shape::Star
                               ? engine::SpriteLayer::Shape::Star
                               : engine::SpriteLayer::Shape::Circle;
            emblem.color = glm::vec4(nation.flag.emblem->color, 1.0f);
            emblem.area = look.emblemArea;
            flag.recipe.push_back(emblem);
        }
        // The frame keeps pale flags apart from a pale background.
        flag.recipe.push_back(look.frame);
        assets.RegisterSprite(std::move(flag));
    }
}

void GameArt::RegisterEnvironmentIcons(const GameContent& content, engine::RenderAssets& assets) {
    const auto& landscapes = content.Art().landscapes;
    for (const Level& level : content.Levels().levels) {
        // Several levels may name the same image; the first one with a known landscape type
        // decides its picture.
        if (level.environnementImage.empty() || assets.FindSprite(level.environnementImage) != nullptr) {
            continue;
        }
        auto landscape = landscapes.find(level.environnementType);
        if (landscape == landscapes.end()) {
            continue;
        }
        // A copy, because the landscape in the content is shared by all images of its type and
        // must keep its own name.
        engine::Sprite icon = landscape->second;
        icon.name = level.environnementImage;
        assets.RegisterSprite(std::move(icon));
    }
}

std::vector<GameArt::PortraitPart> GameArt::PortraitParts(const UnitModel& model,
                                                          engine::RenderAssets& assets,
                                                          const glm::mat4& pose) {
    std::vector<PortraitPart> parts;
    // Both lists have a slot for every part, hidden ones included, so that a child can look its
    // parent up by index.
    std::vector<glm::mat4> placed(model.parts.size(), pose);
    std::vector<bool> shown(model.parts.size(), true);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // A parent counts only if it comes earlier in the list, as its matrix is then already
        // final. Part 2 with parent 2, 5 or -1 is placed straight from the pose.
        const bool hasParent = part.parent >= 0 && static_cast<std::size_t>(part.parent) < i;
        const glm::mat4 parent = hasParent ? placed[static_cast<std::size_t>(part.parent)] : pose;
        placed[i] = parent * glm::translate(glm::mat4(1.0f), part.position) *
                    glm::mat4_cast(engine::Euler(part.rotation));
        // Wrecks and battle-only parts are not part of the intact look; their children follow them.
        shown[i] = (!hasParent || shown[static_cast<std::size_t>(part.parent)]) &&
                   (part.group == ModelPart::Group::Body || part.group == ModelPart::Group::Live);
        // The matrix is already stored, so only the mesh is skipped. If part 1 is a wreck and part
        // 2 a body part with parent 1, both stay hidden.
        if (!shown[i]) {
            continue;
        }
        // A part without a mesh adds no entry, so indices in the result need not match those in
        // model.parts.
        if (auto mesh = PartMesh(part, assets)) {
            parts.push_back({std::move(mesh), placed[i], glm::vec4(part.color, 1.0f)});
        }
    }
    return parts;
}

}  // namespace game
