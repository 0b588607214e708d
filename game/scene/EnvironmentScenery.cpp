/*
 * Dresses each environment variant with a ground slab and fourteen props beside the field. Dress
 * goes through the variants and skips those that already have a scenery child; DressVariant picks
 * the colours by type and walks the props, and Solid and Shadow create the objects. One number
 * state, seeded from the type, runs through the whole walk, so adding, dropping or moving a
 * Scatter call shifts every prop placed after it.
 */
#include "game/scene/EnvironmentScenery.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Environnement.h"
#include "game/content/ArtPalette.h"
#include "game/units/GameUnit.h"

namespace game {

namespace {

// Colours without alpha, since Solid sets it to 1 itself.
struct Palette {
    glm::vec3 ground;
    glm::vec3 rock;
    glm::vec3 plant;
    glm::vec3 trunk;
};

// Default leaves the switch for the shared return, which also serves a value outside the enum.
Palette PaletteFor(const ArtPalette& colors, EnvironnementType type) {
    switch (type) {
        case EnvironnementType::Dust:
            return {glm::vec3(colors.dustGround), glm::vec3(colors.dustRock), glm::vec3(colors.dustPlant),
                    glm::vec3(colors.dustTrunk)};
        case EnvironnementType::Snow:
            return {glm::vec3(colors.snowGround), glm::vec3(colors.snowRock), glm::vec3(colors.snowPlant),
                    glm::vec3(colors.snowTrunk)};
        case EnvironnementType::Default:
            break;
    }
    return {glm::vec3(colors.defaultGround), glm::vec3(colors.defaultRock), glm::vec3(colors.defaultPlant),
            glm::vec3(colors.defaultTrunk)};
}

// A small fixed sequence: the same props in the same places every load.
float Scatter(std::uint32_t& state) {
    // A linear congruential step. It relies on unsigned arithmetic wrapping at 32 bits, so the
    // state must stay a 32-bit unsigned type.
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in such a generator, and scales the upper 24 to
    // a fraction from 0 up to but not including 1. A float holds 24 bits exactly, so even the
    // largest value does not round up to 1; a state of 0x80000000 gives 0.5.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// Position and scale are local to the parent, and yaw is in degrees. The position is where the
// mesh's origin goes, so callers raise a prop by about half its height to stand it on the ground.
void Solid(engine::Scene& scene, engine::Transform& parent, std::shared_ptr<const engine::Mesh> mesh,
           glm::vec3 at, glm::vec3 scale, float yaw, glm::vec3 color) {
    engine::GameObject* object = scene.CreateGameObject("Prop", &parent);
    object->GetTransform().SetLocalPosition(at);
    object->GetTransform().SetLocalRotation(engine::Euler(0.0f, yaw, 0.0f));
    object->GetTransform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetColor(glm::vec4(color, 1.0f));
}

// The same soft shadow the units stand on, flat on the ground under a prop.
void Shadow(engine::Scene& scene, engine::Transform& parent, engine::RenderAssets& assets, glm::vec3 at,
            float width) {
    engine::GameObject* object = scene.CreateGameObject("PropShadow", &parent);
    // The height of the given point is dropped. The 0.02 lifts the shadow just off the ground's
    // top at 0, so the two surfaces do not flicker through each other.
    object->GetTransform().SetLocalPosition({at.x, 0.02f, at.z});
    object->GetTransform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(assets.FindSprite(GameUnit::ShadowSpriteName));
    renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
    renderer->SetSize({width, width});
    renderer->SetSortingOrder(1);
}

void DressVariant(engine::Scene& scene, engine::RenderAssets& assets, Environnement& variant) {
    // The root's name is the mark Dress looks for, so it has to be the variant's direct child.
    engine::GameObject* root = scene.CreateGameObject(EnvironmentScenery::Name, &variant.GetTransform());
    engine::Transform& parent = root->GetTransform();
    const EnvironnementType type = variant.EnvironnementType;
    const ArtPalette& colors = ArtPalette::Of(scene.GetEngine());
    const Palette palette = PaletteFor(colors, type);
    // The variant stands on the field's floor; the cells lie there, across x -8..8 and z -16..15.
    // Wide enough to reach every edge of a landscape window too: no sky beside the field.
    Solid(scene, parent, assets.BoxMesh({1.0f, 1.0f, 1.0f}), {0.0f, -0.5f, -5.0f}, {600.0f, 1.0f, 600.0f},
          0.0f, palette.ground);
    // The type is part of the seed, so different types get different arrangements and two variants
    // of one type get the same.
    std::uint32_t state = 0x5EED0000u + static_cast<std::uint32_t>(type);
    for (int i = 0; i < 14; ++i) {
        // Even props go to the negative x side and odd ones to the positive.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // The distance from the middle line is 10.5 to 15.5, clear of the cells that end at 8.
        // Along z the props step by 4 with up to 2 of jitter: the first lies between -38 and -36,
        // the last between 14 and 16.
        const glm::vec3 at(side * (10.5f + Scatter(state) * 5.0f), 0.0f,
                           -38.0f + static_cast<float>(i) * 4.0f + Scatter(state) * 2.0f);
        const float yaw = Scatter(state) * 360.0f;
        const float size = 0.8f + Scatter(state) * 0.6f;
        // Halving the index first gives both props of a left and right pair the same kind. Every
        // third pair is rock: indices 4, 5, 10 and 11, so ten plants and four rocks.
        const bool plant = (i / 2) % 3 != 2;
        // Cast from the prop's middle, as the sun that lights it casts it.
        Shadow(scene, parent, assets, at + engine::Lighting::ShadowOffset((plant ? 1.6f : 0.5f) * size),
               (plant ? 3.4f : 2.6f) * size);
        switch (type) {
            case EnvironnementType::Default:
                if (plant) {
                    // The trunk is 1.8 high and raised by half of that times the size, so its foot
                    // stays on the ground at any size.
                    Solid(scene, parent, assets.CylinderMesh(0.25f, 1.8f),
                          at + glm::vec3(0.0f, 0.9f * size, 0.0f), glm::vec3(size), yaw, palette.trunk);
                    Solid(scene, parent, assets.SphereMesh(1.3f), at + glm::vec3(0.0f, 2.6f * size, 0.0f),
                          glm::vec3(size), yaw, palette.plant);
                } else {
                    // Raised by 0.4 for a height of 1, so a tenth of the rock is sunk in the
                    // ground and it does not seem to float.
                    Solid(scene, parent, assets.BoxMesh({1.6f, 1.0f, 1.2f}),
                          at + glm::vec3(0.0f, 0.4f * size, 0.0f), glm::vec3(size), yaw, palette.rock);
                }
                break;
            case EnvironnementType::Dust:
                if (plant) {
                    // A flattened sphere centred near the ground, so just its upper part shows as
                    // a dune. It is slightly darker than the ground, or it would blend in.
                    Solid(scene, parent, assets.SphereMesh(1.0f), at + glm::vec3(0.0f, 0.1f, 0.0f),
                          glm::vec3(3.0f, 0.5f, 2.0f) * size, yaw, palette.ground * 0.92f);
                    // This offset is neither scaled nor turned with the dune, so the bush keeps to
                    // the same side whatever the yaw.
                    Solid(scene, parent, assets.SphereMesh(0.45f), at + glm::vec3(1.2f, 0.35f, 0.6f),
                          glm::vec3(size), yaw, palette.plant);
                } else {
                    Solid(scene, parent, assets.BoxMesh({1.4f, 1.2f, 1.4f}),
                          at + glm::vec3(0.0f, 0.5f * size, 0.0f), glm::vec3(size), yaw, palette.rock);
                }
                break;
            case EnvironnementType::Snow:
                if (plant) {
                    Solid(scene, parent, assets.CylinderMesh(0.22f, 1.0f),
                          at + glm::vec3(0.0f, 0.5f * size, 0.0f), glm::vec3(size), yaw, palette.trunk);
                    // Three boxes 2.0, 1.45 and 0.9 wide. Their centres are 0.8 apart and they are
                    // 0.9 high, so neighbours overlap by 0.1 and leave no gap; each is turned 45
                    // degrees from the one below.
                    for (int tier = 0; tier < 3; ++tier) {
                        const float width = 2.0f - 0.55f * static_cast<float>(tier);
                        Solid(scene, parent, assets.BoxMesh({width, 0.9f, width}),
                              at + glm::vec3(0.0f, (1.3f + 0.8f * static_cast<float>(tier)) * size, 0.0f),
                              glm::vec3(size), yaw + 45.0f * static_cast<float>(tier), palette.plant);
                    }
                } else {
                    // Centred at ground level, so the lower half is buried and the rest reads as a
                    // mound.
                    Solid(scene, parent, assets.SphereMesh(1.0f), at, glm::vec3(2.2f, 0.9f, 1.8f) * size, yaw,
                          glm::vec3(colors.snowDrift));
                    Solid(scene, parent, assets.BoxMesh({0.9f, 0.9f, 0.9f}), at + glm::vec3(1.5f, 0.4f, 0.0f),
                          glm::vec3(size), yaw, palette.rock);
                }
                break;
        }
    }
}

}  // namespace

void EnvironmentScenery::Dress(engine::Scene& scene) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(scene.GetEngine());
    for (Environnement* variant : scene.FindObjectsOfType<Environnement>(true)) {
        bool dressed = false;
        // Looks at direct children by name, which makes a second call harmless: a dressed variant
        // is left as it is.
        for (const engine::Transform* child : variant->GetTransform().Children()) {
            dressed = dressed || child->GetGameObject().Name() == Name;
        }
        if (!dressed) {
            DressVariant(scene, assets, *variant);
        }
    }
}

}  // namespace game
