/*
 * Describes the game's generated pictures as lists of layers, with areas given in fractions of the
 * picture, and registers them with the renderer's assets by name. Each registering step looks its
 * name up first and leaves one that is already taken alone, so running it again adds nothing and a
 * picture registered earlier wins. Layers go into a recipe from back to front. Unit portraits take
 * another path: a walk over a model's part list places the parts of the intact unit and returns
 * their meshes, transforms and tints to the caller.
 */
#include "game/scene/GameArt.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <utility>

#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "game/combat/PartMesh.h"
#include "game/content/GameContent.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "game/content/Nation.h"
#include "game/content/UnitModel.h"

namespace game {

namespace {

// Shared base of the board's cells: a filled rounded square with a rim of the same shape over it.
// The 0.04 inset leaves about 10 of the 256 units free on each side.
engine::Sprite CellSprite(const char* name, glm::vec4 fill, glm::vec4 rim) {
    engine::Sprite cell;
    cell.name = name;
    cell.size = {256.0f, 256.0f};
    engine::SpriteLayer base;
    base.shape = engine::SpriteLayer::Shape::RoundedRect;
    base.area = {0.04f, 0.04f, 0.96f, 0.96f};
    base.cornerRadius = 0.14f;
    base.color = fill;
    engine::SpriteLayer frame = base;
    frame.color = rim;
    frame.lineWidth = 0.07f;
    cell.recipe = {base, frame};
    return cell;
}

}  // namespace

void GameArt::Register(const GameContent& content, engine::RenderAssets& assets) {
    RegisterFlags(content, assets);
    RegisterBoardArt(assets);
    RegisterEnvironmentIcons(content, assets);
}

void GameArt::RegisterFlags(const GameContent& content, engine::RenderAssets& assets) {
    for (const Nation& nation : content.Nations()) {
        // The lookup also covers two nations that share a sprite name: the first one paints it and
        // the second is skipped. A nation without colours gets no picture here, not even its
        // emblem.
        if (nation.Sprite.empty() || assets.FindSprite(nation.Sprite) != nullptr ||
            nation.flag.colors.empty()) {
            continue;
        }
        engine::Sprite flag;
        flag.name = nation.Sprite;
        flag.size = {150.0f, 100.0f};
        const auto count = static_cast<float>(nation.flag.colors.size());
        for (std::size_t i = 0; i < nation.flag.colors.size(); ++i) {
            engine::SpriteLayer stripe;
            stripe.color = glm::vec4(nation.flag.colors[i], 1.0f);
            // With three horizontal stripes the first has a = 0 and b = 0.33 and fills heights
            // 0.67 to 1, the top third; with vertical ones it fills widths 0 to 0.33, the left
            // third. One stripe's b is computed just like the next one's a, so they meet without a
            // gap.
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
            emblem.shape = nation.flag.emblem->shape == Nation::Emblem::Shape::Star
                               ? engine::SpriteLayer::Shape::Star
                               : engine::SpriteLayer::Shape::Circle;
            emblem.color = glm::vec4(nation.flag.emblem->color, 1.0f);
            // Centred, and square despite the uneven fractions: 0.4 of the 150 width and 0.6 of
            // the 100 height are both 60.
            emblem.area = {0.5f - 0.2f, 0.5f - 0.3f, 0.5f + 0.2f, 0.5f + 0.3f};
            flag.recipe.push_back(emblem);
        }
        // A thin dark frame keeps pale flags apart from a pale background.
        engine::SpriteLayer frame;
        frame.shape = engine::SpriteLayer::Shape::Rect;
        frame.color = {0.1f, 0.1f, 0.1f, 0.6f};
        frame.lineWidth = 0.04f;
        flag.recipe.push_back(frame);
        assets.RegisterSprite(std::move(flag));
    }
}

void GameArt::RegisterBoardArt(engine::RenderAssets& assets) {
    if (assets.FindSprite("inactiveSell") == nullptr) {
        assets.RegisterSprite(
            CellSprite("inactiveSell", {0.15f, 0.2f, 0.12f, 0.35f}, {1.0f, 1.0f, 1.0f, 0.75f}));
    }
    if (assets.FindSprite("activeSell") == nullptr) {
        assets.RegisterSprite(
            CellSprite("activeSell", {1.0f, 0.85f, 0.25f, 0.45f}, {1.0f, 0.9f, 0.3f, 1.0f}));
    }
    if (assets.FindSprite("deletingSell") == nullptr) {
        // White so that the cell's tint shows in it: red while a unit is held over it. A coin in the
        // middle says what dropping a unit there does.
        engine::Sprite removal =
            CellSprite("deletingSell", {1.0f, 1.0f, 1.0f, 0.55f}, {1.0f, 1.0f, 1.0f, 1.0f});
        constexpr glm::vec4 Coin{0.3f, 0.3f, 0.7f, 0.7f};
        removal.recipe.push_back(
            {.shape = engine::SpriteLayer::Shape::Circle, .area = Coin, .color = {1.0f, 0.8f, 0.2f, 1.0f}});
        // Same area as the coin but with a line width, which makes it the coin's darker rim; it
        // follows the filled circle so that it lies on top.
        removal.recipe.push_back({.shape = engine::SpriteLayer::Shape::Circle,
                                  .area = Coin,
                                  .color = {0.75f, 0.5f, 0.1f, 1.0f},
                                  .lineWidth = 0.12f});
        assets.RegisterSprite(std::move(removal));
    }
    if (assets.FindSprite("removalArrow") == nullptr) {
        // Pointing up its y axis from its foot; the head keeps its size however long the shaft grows.
        engine::Sprite arrow;
        arrow.name = "removalArrow";
        arrow.size = {64.0f, 128.0f};
        arrow.pivot = {0.5f, 0.0f};
        // The fourth value keeps the top 58 of the 128 units from stretching, which is the strip
        // with the head: the triangle starts at 0.54 * 128, about 69, and the strip at 70. At 58
        // pixels per unit that strip is one unit long, so these numbers change together.
        arrow.border = {0.0f, 0.0f, 0.0f, 58.0f};
        arrow.pixelsPerUnit = 58.0f;
        constexpr glm::vec4 Yellow{1.0f, 0.85f, 0.2f, 0.95f};
        arrow.recipe = {{.area = {0.32f, 0.0f, 0.68f, 0.56f}, .color = Yellow},
                        {.shape = engine::SpriteLayer::Shape::Triangle,
                         .area = {0.0f, 0.54f, 1.0f, 1.0f},
                         .color = Yellow}};
        assets.RegisterSprite(std::move(arrow));
    }
    struct Look {
        const char* name;
        bool outlined;
        glm::vec4 outline;
    };
    // The merge hint swaps a unit onto the outlined material of its kind; the blink is the drone aim's.
    const Look looks[] = {{"Characters", false, {}},
                          {"Mashines", false, {}},
                          {"OutlinedCharacters", true, {1.0f, 0.95f, 0.35f, 1.0f}},
                          {"OutlinedMashines", true, {1.0f, 0.95f, 0.35f, 1.0f}},
                          {"BlinkMaterial", false, {}}};
    for (const Look& look : looks) {
        if (assets.FindMaterial(look.name) != nullptr) {
            continue;
        }
        engine::Material material;
        material.name = look.name;
        material.outlined = look.outlined;
        material.outlineColor = look.outline;
        // Matches both the plain and the outlined "Mashines" name, which get twice the width of
        // the rest. Plain materials receive a width too, though their outlined flag stays false.
        material.outlineWidth = std::string(look.name).find("Mashines") != std::string::npos ? 0.12f : 0.06f;
        if (std::string(look.name) == "BlinkMaterial") {
            material.color = {1.0f, 0.3f, 0.2f, 0.7f};
            material.unlit = true;
            material.transparent = true;
        }
        assets.RegisterMaterial(std::move(material));
    }
}

void GameArt::RegisterEnvironmentIcons(const GameContent& content, engine::RenderAssets& assets) {
    for (const Level& level : content.Levels().levels) {
        // Several levels can name the same image; the first of them paints it, and its environment
        // type decides the landscape.
        if (level.environnementImage.empty() || assets.FindSprite(level.environnementImage) != nullptr) {
            continue;
        }
        engine::Sprite icon;
        icon.name = level.environnementImage;
        icon.size = {128.0f, 128.0f};
        // Appends one opaque layer, so the order of the calls below is the order from back to
        // front. It holds the icon by reference and must not be called once the icon has been
        // moved into the registry.
        auto layer = [&icon](engine::SpriteLayer::Shape shape, glm::vec4 area, glm::vec3 color,
                             float corner = 0.0f) {
            engine::SpriteLayer part;
            part.shape = shape;
            part.area = area;
            part.color = glm::vec4(color, 1.0f);
            part.cornerRadius = corner;
            icon.recipe.push_back(part);
        };
        using Shape = engine::SpriteLayer::Shape;
        // A new environment type needs a case here, or its icon is registered without a single
        // layer.
        switch (level.environnementType) {
            case EnvironnementType::Dust:
                layer(Shape::RoundedRect, {0.0f, 0.0f, 1.0f, 1.0f}, {0.98f, 0.82f, 0.55f}, 0.2f);
                layer(Shape::Circle, {0.6f, 0.6f, 0.85f, 0.85f}, {1.0f, 0.95f, 0.7f});
                layer(Shape::Circle, {-0.2f, -0.3f, 0.7f, 0.45f}, {0.84f, 0.68f, 0.42f});
                layer(Shape::Circle, {0.35f, -0.3f, 1.2f, 0.4f}, {0.76f, 0.6f, 0.36f});
                break;
            case EnvironnementType::Snow:
                layer(Shape::RoundedRect, {0.0f, 0.0f, 1.0f, 1.0f}, {0.72f, 0.84f, 0.95f}, 0.2f);
                layer(Shape::Triangle, {0.05f, 0.2f, 0.75f, 0.8f}, {0.93f, 0.96f, 1.0f});
                layer(Shape::Triangle, {0.45f, 0.2f, 0.95f, 0.65f}, {0.2f, 0.42f, 0.32f});
                layer(Shape::Rect, {0.0f, 0.0f, 1.0f, 0.25f}, {0.96f, 0.97f, 1.0f});
                break;
            case EnvironnementType::Default:
                layer(Shape::RoundedRect, {0.0f, 0.0f, 1.0f, 1.0f}, {0.55f, 0.78f, 0.95f}, 0.2f);
                layer(Shape::Rect, {0.0f, 0.0f, 1.0f, 0.35f}, {0.42f, 0.65f, 0.3f});
                // Trunk and crown share the centre line x = 0.66. The trunk starts below the top
                // of the grass at 0.35 and ends inside the crown, which covers its upper end.
                layer(Shape::Rect, {0.62f, 0.3f, 0.7f, 0.55f}, {0.45f, 0.32f, 0.2f});
                layer(Shape::Circle, {0.48f, 0.45f, 0.84f, 0.8f}, {0.24f, 0.52f, 0.22f});
                break;
        }
        assets.RegisterSprite(std::move(icon));
    }
}

// Works in one pass, which relies on parents standing before their children in the part list: when
// a part is reached, its parent's transform and visibility are settled. The pose is applied at the
// roots and reaches the children through them.
std::vector<GameArt::PortraitPart> GameArt::PortraitParts(const UnitModel& model,
                                                          engine::RenderAssets& assets,
                                                          const glm::mat4& pose) {
    std::vector<PortraitPart> parts;
    std::vector<glm::mat4> placed(model.parts.size(), pose);
    std::vector<bool> shown(model.parts.size(), true);
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // A parent index that is negative, the part's own or a later one counts as no parent, so
        // the part hangs directly from the pose. The sign is tested before the cast, which would
        // turn a negative index into a huge one.
        const bool hasParent = part.parent >= 0 && static_cast<std::size_t>(part.parent) < i;
        const glm::mat4 parent = hasParent ? placed[static_cast<std::size_t>(part.parent)] : pose;
        placed[i] = parent * glm::translate(glm::mat4(1.0f), part.position) *
                    glm::mat4_cast(engine::Euler(part.rotation));
        // Wrecks and battle-only parts are not part of the intact look; their children follow them.
        shown[i] = (!hasParent || shown[static_cast<std::size_t>(part.parent)]) &&
                   (part.group == ModelPart::Group::Body || part.group == ModelPart::Group::Live);
        if (!shown[i]) {
            continue;
        }
        // A part without a mesh is left out, so the result can be shorter than the part list and
        // its indices need not match the model's.
        if (auto mesh = PartMesh(part, assets)) {
            parts.push_back({std::move(mesh), placed[i], glm::vec4(part.color, 1.0f)});
        }
    }
    return parts;
}

}  // namespace game
