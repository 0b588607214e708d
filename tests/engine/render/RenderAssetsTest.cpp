/*
 * Checks how RenderAssets finds registered sprites, materials and meshes by name, and what
 * clearing it does to a handle already given out. Both tests make their own Engine and take the
 * registry through Of, which gives the same object when asked again for that engine. Registering
 * returns a handle, and later lookups are compared with it to tell the first asset of a name from
 * a later one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderAssets.h"

namespace {

using engine::RenderAssets;

TEST(RenderAssetsTest, LookupsReturnTheFirstAssetOfThatExactName) {
    engine::Engine engine;
    RenderAssets& assets = RenderAssets::Of(engine);
    EXPECT_EQ(&RenderAssets::Of(engine), &assets);

    const auto first = assets.RegisterSprite({.name = "activeSell", .size = {64.0f, 64.0f}});
    assets.RegisterSprite({.name = "activeSell", .size = {32.0f, 32.0f}});
    assets.RegisterSprite({.name = "inactiveSell"});
    EXPECT_EQ(assets.FindSprite("activeSell"), first);
    EXPECT_EQ(assets.FindSprite("activeSell")->size, glm::vec2(64.0f, 64.0f));
    // Case and a trailing space both count, so neither near match is found.
    EXPECT_EQ(assets.FindSprite("ActiveSell"), nullptr);
    EXPECT_EQ(assets.FindSprite("activeSell "), nullptr);
    EXPECT_EQ(assets.FindSprite(""), nullptr);

    const auto plain = assets.RegisterMaterial({.name = "Characters"});
    assets.RegisterMaterial({.name = "OutlinedCharacters", .outlined = true});
    assets.RegisterMaterial({.name = "Characters", .outlined = true});
    EXPECT_EQ(assets.FindMaterial("Characters"), plain);
    EXPECT_FALSE(assets.FindMaterial("Characters")->outlined);
    EXPECT_TRUE(assets.FindMaterial("OutlinedCharacters")->outlined);
    EXPECT_EQ(assets.FindMaterial("Mashines"), nullptr);

    engine::Mesh mesh = engine::Mesh::Quad({1.0f, 1.0f});
    mesh.name = "arrow";
    const auto arrow = assets.RegisterMesh(mesh);
    assets.RegisterMesh(mesh);
    EXPECT_EQ(assets.FindMesh("arrow"), arrow);
}

TEST(RenderAssetsTest, ARendererKeepsItsAssetAfterTheRegistryIsCleared) {
    engine::Engine engine;
    RenderAssets& assets = RenderAssets::Of(engine);
    auto held = assets.RegisterMaterial({.name = "Mashines", .color = {0.5f, 0.5f, 0.5f, 1.0f}});
    assets.Clear();
    // The name is gone after Clear, while the handle taken before it still reads the material's
    // colour.
    EXPECT_EQ(assets.FindMaterial("Mashines"), nullptr);
    EXPECT_EQ(held->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

}  // namespace
