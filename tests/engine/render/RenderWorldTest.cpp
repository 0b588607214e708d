/*
 * Checks which renderers RenderWorld lists and in what order, then the colour and size that mesh
 * and sprite renderers work out. The tests add components to objects of the fixture's scene and
 * read the lists back, with no call that registers a renderer by hand. Enabling, activating and
 * destroying show up as renderers joining or leaving the lists. The last two tests set assets on a
 * renderer and compare the computed values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::RenderWorld;

class RenderWorldTest : public test_support::EngineFixture {
protected:
    RenderWorld& World() { return RenderWorld::Of(engine); }

    template <class T>
    static bool Lists(const std::vector<T*>& list, const T* renderer) {
        return std::find(list.begin(), list.end(), renderer) != list.end();
    }
};

TEST_F(RenderWorldTest, ListsEachKindWhileVisible) {
    engine::GameObject* unit = GetScene().CreateGameObject("unit");
    auto* mesh = unit->AddComponent<engine::MeshRenderer>();
    auto* sprite = unit->AddComponent<engine::SpriteRenderer>();
    auto* trail = unit->AddComponent<engine::TrailRenderer>();
    auto* particles = unit->AddComponent<engine::ParticleSystem>();

    EXPECT_EQ(World().Renderers().size(), 4u);
    // Comparing whole vectors also shows that no renderer of another kind got into the list.
    EXPECT_EQ(World().MeshRenderers(), std::vector<engine::MeshRenderer*>{mesh});
    EXPECT_EQ(World().SpriteRenderers(), std::vector<engine::SpriteRenderer*>{sprite});
    EXPECT_EQ(World().TrailRenderers(), std::vector<engine::TrailRenderer*>{trail});
    EXPECT_EQ(World().ParticleSystems(), std::vector<engine::ParticleSystem*>{particles});

    // No Step runs between the switch and the read, so the list has to follow SetEnabled at once.
    sprite->SetEnabled(false);
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_TRUE(World().SpriteRenderers().empty());
    sprite->SetEnabled(true);
    EXPECT_TRUE(Lists(World().SpriteRenderers(), sprite));

    // The object's state hides its renderers although their own enabled flags stay set, which is
    // why activating it brings all four back.
    unit->SetActive(false);
    EXPECT_TRUE(World().Renderers().empty());
    EXPECT_TRUE(World().MeshRenderers().empty());
    unit->SetActive(true);
    EXPECT_EQ(World().Renderers().size(), 4u);
}

TEST_F(RenderWorldTest, ADestroyedRendererLeavesAtTheEndOfTheFrame) {
    engine::GameObject* parent = GetScene().CreateGameObject("model");
    engine::GameObject* part = GetScene().CreateGameObject("hull", &parent->GetTransform());
    auto* kept = GetScene().CreateGameObject("cell")->AddComponent<engine::SpriteRenderer>();
    part->AddComponent<engine::MeshRenderer>();
    ASSERT_EQ(World().MeshRenderers().size(), 1u);

    // The mesh renderer sits on the child, so destroying the parent has to take the child along.
    // The sprite renderer on the unrelated object must stay.
    GetScene().Destroy(parent);
    Step();
    EXPECT_TRUE(World().MeshRenderers().empty());
    EXPECT_EQ(World().Renderers(), std::vector<engine::Renderer*>{kept});
}

// Sprites of equal sorting order draw in join order, so leaving must not reorder the others, and a
// renderer that leaves and joins again goes to the end, however many left between two reads.
TEST_F(RenderWorldTest, LeavingKeepsTheJoinOrderOfTheOthers) {
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        sprites.push_back(GetScene().CreateGameObject("cell")->AddComponent<engine::SpriteRenderer>());
    }
    // Traced by index: 0 1 2 3 4 5 loses 1 and 4 and becomes 0 2 3 5; 1 joins again at the end, 0
    // 2 3 5 1; then 2 leaves, 0 3 5 1. Nothing reads the list in between, so one read has to show
    // all four changes.
    sprites[1]->SetEnabled(false);
    sprites[4]->SetEnabled(false);
    sprites[1]->SetEnabled(true);
    sprites[2]->SetEnabled(false);
    EXPECT_EQ(World().SpriteRenderers(),
              (std::vector<engine::SpriteRenderer*>{sprites[0], sprites[3], sprites[5], sprites[1]}));
    sprites[5]->SetEnabled(false);  // leaves from its new place
    sprites[0]->SetEnabled(false);
    EXPECT_EQ(World().SpriteRenderers(), (std::vector<engine::SpriteRenderer*>{sprites[3], sprites[1]}));
    EXPECT_EQ(World().Renderers().size(), 2u);
}

TEST_F(RenderWorldTest, ShutdownLeavesNoRendererListed) {
    auto* mesh = GetScene().CreateGameObject("part")->AddComponent<engine::MeshRenderer>();
    (void)mesh;
    // No Step follows, so the lists must be empty by the time DestroyAll returns.
    GetScene().DestroyAll();
    EXPECT_TRUE(World().Renderers().empty());
    EXPECT_TRUE(World().MeshRenderers().empty());
}

TEST_F(RenderWorldTest, MeshRendererColourCombinesTintMaterialAndMesh) {
    auto& assets = engine::RenderAssets::Of(engine);
    auto* renderer = GetScene().CreateGameObject("part")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->FinalColor(), glm::vec4(1.0f));
    engine::Mesh mesh = engine::Mesh::Box({1.0f, 1.0f, 1.0f});
    mesh.color = {0.5f, 1.0f, 1.0f, 1.0f};
    renderer->SetMesh(assets.RegisterMesh(mesh));
    renderer->SetMaterial(assets.RegisterMaterial({.name = "Mashines", .color = {1.0f, 0.5f, 1.0f, 1.0f}}));
    renderer->SetColor({1.0f, 1.0f, 0.5f, 0.5f});
    // The three colours multiply channel by channel: red 0.5 * 1 * 1, green 1 * 0.5 * 1, blue 1 *
    // 1 * 0.5, alpha 1 * 1 * 0.5. These factors are exact in binary, so an exact comparison works.
    EXPECT_EQ(renderer->FinalColor(), glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(RenderWorldTest, SpriteSizeFollowsTheDrawMode) {
    auto& assets = engine::RenderAssets::Of(engine);
    auto* renderer = GetScene().CreateGameObject("arrow")->AddComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->Size(), glm::vec2(0.0f));  // no sprite, nothing drawn
    renderer->SetSprite(
        assets.RegisterSprite({.name = "arrow", .size = {200.0f, 50.0f}, .pivot = {0.0f, 0.5f}}));
    // Without a set size the sprite's own counts, at 100 of its units to one world unit: 200 x 50
    // gives 2 x 0.5. The pivot is a fraction of that size, so x runs from 0 to 2 and y from -0.25
    // to 0.25.
    EXPECT_EQ(renderer->Size(), glm::vec2(2.0f, 0.5f));
    EXPECT_EQ(renderer->LocalRect(), glm::vec4(0.0f, -0.25f, 2.0f, 0.25f));

    renderer->SetDrawMode(engine::SpriteRenderer::DrawMode::Sized);
    renderer->SetSize({3.0f, renderer->Size().y});
    // In Sized mode the last size set replaces the sprite's own, and the pivot applies to it: a
    // height of 1 gives y from -0.5 to 0.5.
    renderer->SetSize({10.0f, 1.0f});
    EXPECT_EQ(renderer->Size(), glm::vec2(10.0f, 1.0f));
    EXPECT_EQ(renderer->LocalRect(), glm::vec4(0.0f, -0.5f, 10.0f, 0.5f));
}

}  // namespace
