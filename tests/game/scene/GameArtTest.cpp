#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/board/Environnement.h"
#include "game/content/Level.h"
#include "game/content/LevelsData.h"
#include "game/content/Nation.h"
#include "game/content/Unit.h"
#include "game/content/UnitModel.h"
#include "game/content/UnitsData.h"
#include "game/scene/EnvironmentScenery.h"
#include "game/scene/GameArt.h"
#include "tests/game/scene/MainSceneFixture.h"

namespace scene_test {
namespace {

class GameArtTest : public MainSceneFixture {};

// The headless scene carries the same generated pictures the desktop draws, so tests and the bot see
// what a player sees: every flag, landscape icon and board picture has a recipe to paint.
TEST_F(GameArtTest, TheHeadlessSceneHasEveryPictureTheGameNames) {
    LoadMain();
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    std::vector<std::string> names = {"activeSell", "inactiveSell", "deletingSell", "removalArrow"};
    for (const game::Nation& nation : content.content->Nations()) {
        names.push_back(nation.Sprite);
    }
    for (const game::Level& level : content.content->Levels().levels) {
        names.push_back(level.environnementImage);
    }
    for (const std::string& name : names) {
        const auto sprite = assets.FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_FALSE(sprite->recipe.empty()) << name;
    }
    const auto outlined = assets.FindMaterial("OutlinedMashines");
    ASSERT_NE(outlined, nullptr);
    EXPECT_TRUE(outlined->outlined);
}

// A portrait shows the intact model: body and live parts, each placed under its parent; a wreck and
// every part hanging from it stay out.
TEST_F(GameArtTest, PortraitPartsAreTheIntactModelPlacedUnderTheirParents) {
    game::UnitModel model;
    auto part = [&model](game::ModelPart::Group group, int parent, glm::vec3 position) {
        game::ModelPart added;
        added.shape = game::ModelPart::Shape::Sphere;
        added.radius = 0.5f;
        added.group = group;
        added.parent = parent;
        added.position = position;
        model.parts.push_back(added);
    };
    part(game::ModelPart::Group::Body, -1, {0.0f, 1.0f, 0.0f});
    part(game::ModelPart::Group::Live, 0, {2.0f, 0.0f, 0.0f});
    part(game::ModelPart::Group::Wreck, 0, {0.0f, 0.0f, 3.0f});
    part(game::ModelPart::Group::Body, 2, {0.0f, 0.0f, 1.0f});
    part(game::ModelPart::Group::Battle, -1, {});
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    const auto parts = game::GameArt::PortraitParts(model, assets);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(glm::vec3(parts[0].model[3]), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(glm::vec3(parts[1].model[3]), glm::vec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(parts[0].mesh, assets.SphereMesh(0.5f));

    for (const game::Unit* unit : content.content->Units().units) {
        if (unit->modelTemplate != nullptr) {
            EXPECT_FALSE(game::GameArt::PortraitParts(*unit->modelTemplate, assets).empty()) << unit->icon;
        }
    }
}

// Each variant is dressed once, with its own ground under a row of props; the scenery only draws, so
// a prop never stops a ray cast, and a second dressing adds nothing.
TEST_F(GameArtTest, EveryEnvironmentIsDressedOnceWithItsOwnGroundAndProps) {
    LoadMain();
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "dressed again" : "as loaded");
        if (again) {
            game::EnvironmentScenery::Dress(engine.GetScene());
        }
        const auto variants = engine.GetScene().FindObjectsOfType<game::Environnement>(true);
        ASSERT_EQ(variants.size(), 3u);
        std::set<std::tuple<float, float, float>> grounds;
        for (const game::Environnement* variant : variants) {
            int sceneries = 0;
            for (const engine::Transform* child : variant->GetTransform().Children()) {
                sceneries += child->GetGameObject().Name() == game::EnvironmentScenery::Name ? 1 : 0;
            }
            EXPECT_EQ(sceneries, 1);
            const auto renderers =
                variant->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
            ASSERT_GT(renderers.size(), 14u) << "a ground and a prop or more on each side";
            const glm::vec4 ground = renderers.front()->Color();
            grounds.insert({ground.r, ground.g, ground.b});
            EXPECT_TRUE(variant->GetGameObject().GetComponentsInChildren<engine::Collider>(true).empty());
        }
        EXPECT_EQ(grounds.size(), 3u);
    }
}

}  // namespace
}  // namespace scene_test
