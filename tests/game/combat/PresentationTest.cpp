/*
 * Puts units on a small board, runs the engine frame by frame and reads back what is drawn: health
 * bars, part colours and materials, side rings, shadows, grid cells, and also the turn of a turret
 * and the timing of an attack. The usual path is to load a scene, place units, run frames and then
 * inspect the render components that the units own. Looks that are refreshed once per frame are
 * read after RunFrames, while the effects of a direct call such as a bar's Refresh are read at
 * once. StartBattle divides the lobby look from the battle look, so checks on either side of it
 * expect different things.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/StatusBar.h"
#include "game/content/ArtPalette.h"
#include "game/content/UnitModel.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "game/units/UnitAnimator.h"
#include "game/units/UnitTower.h"
#include "tests/game/combat/BattleFixture.h"

namespace combat_test {
namespace {

using game::AttackType;

class PresentationTest : public BattleFixture {};

// The first half feeds the bar by hand with Refresh while the battle is still in the lobby, so no
// real hit disturbs the numbers. The second half starts the battle and looks at the bar's rotation
// instead.
TEST_F(PresentationTest, HealthBarsAreTintedBySideTiltedAndTrailTheLastHit) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    PlaceEnemies({"VRAPTOR"}, {0});
    game::BattleUnit* enemy = EnemyOn(0);
    EXPECT_EQ(ally->HealthBar()->Tint(), content.content->Art().palette.ally);
    EXPECT_EQ(enemy->HealthBar()->Tint(), content.content->Art().palette.enemy);

    // Both sides must get the same bar; the tint checked above is what tells them apart.
    for (game::BattleUnit* unit : {ally, enemy}) {
        const game::StatusBar& drawn = *unit->HealthBar();
        ASSERT_NE(drawn.Image(), nullptr);
        EXPECT_EQ(drawn.Image()->Color(), drawn.Tint());
        EXPECT_TRUE(drawn.Background()->IsVisible());
        EXPECT_EQ(drawn.Background()->Size(), glm::vec2(game::StatusBar::Width, game::StatusBar::Height));
        // The order from back to front is background, trail, fill. With the trail in front of the
        // fill, the health lost in the last hit could not be told from the health that is left.
        EXPECT_GT(drawn.Image()->SortingOrder(), drawn.SlowBar()->SortingOrder());
        EXPECT_GT(drawn.SlowBar()->SortingOrder(), drawn.Background()->SortingOrder());
    }

    game::StatusBar& bar = *enemy->HealthBar();  // in the lobby, where nobody hits it
    // The drawn widths follow the fractions; both fills keep one edge where the full bar ends.
    auto expectWidths = [&bar](float fill, float slow) {
        EXPECT_NEAR(bar.Image()->Size().x, fill * game::StatusBar::InnerWidth, 1e-5f);
        EXPECT_NEAR(bar.SlowBar()->Size().x, slow * game::StatusBar::InnerWidth, 1e-5f);
        // The right edge of a layer is its local x plus the z of its rectangle. A fill that
        // shrinks around its middle would leave that edge, so the layer has to be shifted as well:
        // at 0.4 of the width, a centred rectangle must sit 0.3 widths right of the middle, since
        // 0.3 + 0.2 gives the 0.5 expected here.
        for (const engine::SpriteRenderer* layer : {bar.Image(), bar.SlowBar()}) {
            EXPECT_FLOAT_EQ(layer->GetTransform().LocalPosition().x + layer->LocalRect().z,
                            game::StatusBar::InnerWidth / 2.0f);
        }
    };
    expectWidths(1.0f, 1.0f);
    bar.Refresh(60.0f, 100.0f);
    bar.Refresh(40.0f, 100.0f);  // a second hit at once: the trail restarts from the health before it
    EXPECT_FLOAT_EQ(bar.Fill(), 0.4f);
    // No frame ran between the two hits, so the trail had no time to slide down from 1.0. The 0.6
    // can come only from the second Refresh, which sets the trail to the fill it replaces.
    EXPECT_FLOAT_EQ(bar.PrevValue(), 0.6f);
    expectWidths(0.4f, 0.6f);
    // Health below zero gives an empty fill, not a negative width, while the trail again starts
    // from the fill before the hit, 0.4.
    bar.Refresh(-20.0f, 100.0f);
    EXPECT_FLOAT_EQ(bar.Fill(), 0.0f);
    EXPECT_FLOAT_EQ(bar.PrevValue(), 0.4f);
    expectWidths(0.0f, 0.4f);
    // The trail chases the raw fraction -0.2, not the clamped fill. Each frame takes 1/60 off the
    // remaining gap, so the gap of 0.6 shrinks to about 0.219 in 60 frames and the trail stands
    // near 0.019.
    RunFrames(60);
    // One second closes about two thirds of the gap; below zero the trail shows empty.
    EXPECT_NEAR(bar.PrevValue(), -0.2f + 0.6f * std::pow(1.0f - 1.0f / 60.0f, 60.0f), 1e-3f);
    expectWidths(0.0f, bar.SlowFill());
    // After 300 frames in all the gap is about 0.004, which puts the raw trail near -0.196.
    // SlowFill is the clamped form used for drawing, so it must read exactly zero by now.
    RunFrames(240);
    EXPECT_LT(bar.PrevValue(), 0.0f);
    EXPECT_FLOAT_EQ(bar.SlowFill(), 0.0f);
    expectWidths(0.0f, 0.0f);

    Battle().StartBattle();
    RunFrames(30);  // both turn toward each other
    // Rotation is the world rotation, so a bar that is carried round by its turning unit fails
    // here. The two units face different ways and still need the same tilt.
    const glm::quat tilt = engine::Euler(game::StatusBar::Tilt, 0.0f, 0.0f);
    for (game::BattleUnit* unit : {ally, enemy}) {
        EXPECT_TRUE(engine::ApproximatelyEqual(unit->HealthBar()->GetTransform().Rotation(), tilt));
    }
    // Knocked out of its turn while the unit stands still, the bar is turned back the next frame.
    ally->HealthBar()->GetTransform().SetLocalRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    RunFrames(1);
    EXPECT_TRUE(engine::ApproximatelyEqual(ally->HealthBar()->GetTransform().Rotation(), tilt));
}

TEST_F(PresentationTest, ModelsDrawEveryPartInTheirKindsLookAndTheHintSwapsItOnAllOfThem) {
    engine::RenderAssets& assets = engine::RenderAssets::Of(engine);
    // Registers four materials, a plain and an outlined one for each atlas name. UpdateMaterial
    // and the lookups below find them by name, so this has to come before the units are checked.
    for (const char* name : {game::AssetsManager::HumanoidAtlas, game::AssetsManager::MachinesAtlas}) {
        assets.RegisterMaterial({.name = name});
        assets.RegisterMaterial({.name = std::string("Outlined") + name, .outlined = true});
    }
    LoadEmpty();
    game::BattleUnit* first = PlaceAlly(AttackType::Melee, 0);
    game::BattleUnit* second = PlaceAlly(AttackType::Melee, 1);
    PlaceEnemies({"TITAN"}, {0});
    game::BattleUnit* tank = EnemyOn(0);
    ASSERT_TRUE(tank->data->isMachine);
    // Both soldiers must be of one kind, or the comparison of their meshes further down would
    // prove nothing.
    ASSERT_EQ(first->data, second->data);

    for (game::BattleUnit* unit : {first, tank}) {
        SCOPED_TRACE(unit->data->name);
        const game::GameUnit& model = *unit->GetGameUnit();
        const game::UnitModel& description = *unit->data->modelTemplate;
        const std::string plain = unit->data->isMachine ? "Mashines" : "Characters";
        // Renderers and template parts run in parallel: index i in one is index i in the other.
        // The colour checks here and the group checks at the end depend on it.
        ASSERT_EQ(model.Renderers().size(), description.parts.size());
        // The uniform takes the army's colour (blue for the player, orange for the enemy); the rest
        // keeps the kind's own.
        const glm::vec4 side = content.content->Art().palette.Side(unit->IsEnemy);
        EXPECT_EQ(model.SideColor(), side);
        int uniform = 0;
        for (size_t i = 0; i < description.parts.size(); ++i) {
            const engine::MeshRenderer* part = model.Renderers()[i].Get();
            const glm::vec3 own = description.parts[i].color;
            ASSERT_NE(part->GetMesh(), nullptr);
            if (game::GameUnit::TakesSideColor(description.parts[i])) {
                ++uniform;
                const glm::vec3 drawn(part->Color());
                // Measures how far the colour has moved toward the side's hue rather than asking
                // for an exact colour. A grey part has red minus blue equal to 0, so on an enemy
                // it must now be above 0; for an ally the difference is taken the other way round.
                EXPECT_GT(unit->IsEnemy ? drawn.r - drawn.b : drawn.b - drawn.r,
                          unit->IsEnemy ? own.r - own.b : own.b - own.r);
            } else {
                EXPECT_EQ(part->Color(), glm::vec4(own, 1.0f));
            }
            EXPECT_EQ(part->GetMaterial(), assets.FindMaterial(plain));
        }
        // Without a minimum, a template in which no part takes the side's colour would pass
        // through the loop untested.
        EXPECT_GE(uniform, 3);
        ASSERT_NE(model.SideRing(), nullptr);
        // Alpha is left out of the comparison, so the ring may be more or less transparent than
        // the side's colour.
        EXPECT_EQ(glm::vec3(model.SideRing()->Color()), glm::vec3(side));
        ASSERT_NE(model.Shadow(), nullptr);
        EXPECT_NEAR(model.Shadow()->GetTransform().Position().y, unit->Positon().y, 0.1f);
        // Cast the way the sun that lights the meshes shines, whichever way the unit faces.
        RunFrames(1);
        const glm::vec3 cast = model.Shadow()->GetTransform().Position() - unit->Positon();
        // Works on the ground plane: a positive dot product means the shadow lies on the side the
        // sunlight travels to. The margin of 0.1 also rejects a shadow that sits straight under
        // the unit.
        EXPECT_GT(glm::dot(glm::vec2(cast.x, cast.z),
                           glm::vec2(engine::Lighting::SunDirection.x, engine::Lighting::SunDirection.z)),
                  0.1f);
        game::NamedMaterial outlined{"Outlined" + plain};
        unit->GetGameUnit()->UpdateMaterial(&outlined);
        for (const auto& part : model.Renderers()) {
            EXPECT_EQ(part->GetMaterial(), assets.FindMaterial(outlined.name));
        }
        game::NamedMaterial back{plain};
        unit->GetGameUnit()->UpdateMaterial(&back);
        for (const auto& part : model.Renderers()) {
            EXPECT_FALSE(part->GetMaterial()->outlined);
        }
    }
    // Identical parts draw one shared mesh.
    for (size_t i = 0; i < first->GetGameUnit()->Renderers().size(); ++i) {
        EXPECT_EQ(first->GetGameUnit()->Renderers()[i]->GetMesh(),
                  second->GetGameUnit()->Renderers()[i]->GetMesh());
    }

    // The groups decide what is drawn: the battle's parts from its start, the wreck after death.
    RunFrames(1);
    const game::GameUnit& tankModel = *tank->GetGameUnit();
    const game::UnitModel& tankParts = *tank->data->modelTemplate;
    // Returns 1 when the whole group is drawn, 0 when none of it is and -1 for a mixture, so a
    // half-shown group fails against either expected value. A group without parts fails too, as it
    // would otherwise count as fully shown.
    auto visible = [&](game::ModelPart::Group group) {
        int shown = 0;
        int total = 0;
        for (size_t i = 0; i < tankParts.parts.size(); ++i) {
            if (tankParts.parts[i].group == group) {
                ++total;
                shown += tankModel.Renderers()[i]->IsVisible() ? 1 : 0;
            }
        }
        EXPECT_GT(total, 0);
        return shown == total ? 1 : (shown == 0 ? 0 : -1);
    };
    using Group = game::ModelPart::Group;
    EXPECT_EQ(visible(Group::Live), 1);
    EXPECT_EQ(visible(Group::Battle), 0);
    EXPECT_EQ(visible(Group::Wreck), 0);
    Battle().StartBattle();
    RunFrames(1);
    EXPECT_EQ(visible(Group::Battle), 1);
    // Far more damage than the unit has health, so one hit is sure to kill.
    tank->TakeDamage(1e6f);
    RunFrames(1);
    EXPECT_EQ(visible(Group::Live), 0);
    EXPECT_EQ(visible(Group::Wreck), 1);
}

TEST_F(PresentationTest, TurretFollowsItsTargetWithoutTiltingAndIgnoresNoTarget) {
    LoadScene("Turret", [](engine::Scene&) {});
    RunFrames(1);
    engine::GameObject* turretObject = GetScene().CreateGameObject("Turret");
    auto* tower = turretObject->AddComponent<game::UnitTower>();
    engine::GameObject* target = GetScene().CreateGameObject("Target");
    // The target stands 4 units higher, so aiming straight at it would pitch the turret. On the
    // ground it lies at 45 degrees, halfway between x and z.
    target->GetTransform().SetPosition({10.0f, 4.0f, 10.0f});
    RunFrames(1);
    tower->Rotate(nullptr);
    EXPECT_TRUE(engine::ApproximatelyEqual(turretObject->GetTransform().Rotation(), engine::Identity()));
    // Two seconds of turning, with Rotate called anew before each frame. Zero x and z in the
    // quaternion mean a pure turn about the vertical axis, and checking inside the loop catches a
    // tilt that would be gone by the end.
    for (int frame = 0; frame < 120; ++frame) {
        tower->Rotate(target);
        RunFrames(1);
        const glm::quat rotation = turretObject->GetTransform().Rotation();
        EXPECT_NEAR(rotation.x, 0.0f, 1e-6f);
        EXPECT_NEAR(rotation.z, 0.0f, 1e-6f);
    }
    const glm::vec3 forward = turretObject->GetTransform().Forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

TEST_F(PresentationTest, ANewAttackWaitsUntilTheLastBlowLandedAndNeverAfterDeath) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    game::UnitAnimator& animator = *ally->GetUnitAnimator();
    ASSERT_TRUE(animator.HasController());
    EXPECT_TRUE(animator.CanAttack());
    animator.Attack();
    EXPECT_FALSE(animator.CanAttack());  // the attack has not started yet
    // Stops three frames short of the blow; the six frames run later end three frames past it. The
    // margin keeps the test clear of rounding when the time is turned into frames.
    RunFrames(static_cast<int>(SoldierShootTime * 60.0f) - 3);
    EXPECT_EQ(animator.GetAnimator()->CurrentStateName(), "attack");
    EXPECT_FALSE(animator.CanAttack());  // the blow has not landed
    RunFrames(6);
    EXPECT_TRUE(animator.CanAttack());
    animator.Death();
    RunFrames(2);
    EXPECT_FALSE(animator.CanAttack());
}

// The shadow keeps its cast from the unit's feet, frame after frame, through a stand, a move, a
// turn and a shadow pushed out of place by something else.
TEST_F(PresentationTest, AShadowFollowsItsUnitAfterStandingStill) {
    LoadEmpty();
    game::BattleUnit* unit = PlaceAlly(AttackType::Melee, 0);
    const game::GameUnit& model = *unit->GetGameUnit();
    ASSERT_NE(model.Shadow(), nullptr);
    engine::Transform& shadow = model.Shadow()->GetTransform();
    engine::Transform& body = unit->GetTransform();
    // Reads both transforms anew on each call, so it gives the current offset from feet to shadow.
    auto cast = [&] { return shadow.Position() - body.Position(); };
    RunFrames(3);
    const glm::vec3 standing = cast();
    RunFrames(1);
    // Compares exact bits, so even a tiny drift from one frame to the next shows up while the unit
    // stands still.
    EXPECT_TRUE(engine::BitwiseEqual(cast(), standing));

    // The changes add up and are not undone: the push on the shadow happens on a unit that has
    // already moved and turned. That last step leaves the body alone, so a shadow updated only
    // when its unit moves would stay displaced.
    const std::function<void()> disturbances[] = {
        [&] { body.SetPosition(body.Position() + glm::vec3(0.7f, 0.0f, -0.4f)); },
        [&] { body.SetRotation(engine::AngleAxis(120.0f, engine::kUp) * body.Rotation()); },
        [&] { shadow.SetLocalPosition(shadow.LocalPosition() + glm::vec3(1.0f, 0.0f, 1.0f)); },
    };
    for (size_t i = 0; i < std::size(disturbances); ++i) {
        SCOPED_TRACE(testing::Message() << "disturbance " << i);
        disturbances[i]();
        RunFrames(1);
        // The sun does not turn with the unit, so the cast stays the same in world terms.
        const glm::vec3 now = cast();
        EXPECT_NEAR(now.x, standing.x, 1e-3f);
        EXPECT_NEAR(now.z, standing.z, 1e-3f);
    }
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

TEST_F(PresentationTest, TheFallenLoseTheirRingAndTheBattleHidesTheCellsOfBothGrids) {
    LoadEmpty();
    game::BattleUnit* ally = PlaceAlly(AttackType::Melee, 0);
    // Every enemy cell filled, and all but cell 0 killed in the lobby.
    PlaceEnemies({"VRAPTOR"}, {0});
    // A unit without a ring and one whose ring is hidden count the same.
    const auto ringShown = [](const game::BattleUnit& unit) {
        const engine::SpriteRenderer* ring = unit.GetGameUnit()->SideRing();
        return ring != nullptr && ring->IsVisible();
    };
    EXPECT_TRUE(ringShown(*ally));
    EXPECT_TRUE(ringShown(*EnemyOn(0)));
    int fallen = 0;
    for (game::BattleUnit* unit : engine.GetScene().FindObjectsOfType<game::BattleUnit>(true)) {
        if (!unit->IsAllive()) {
            ++fallen;
            EXPECT_FALSE(ringShown(*unit)) << "a fallen " << unit->data->name << " keeps its ring";
        }
    }
    // The enemy board has 15 cells and one unit was left alive, which makes 14 fallen.
    EXPECT_EQ(fallen, 14);

    const auto cellsShown = [](game::GridController& grid) {
        int shown = 0;
        for (game::Sell* sell : grid.Sells()) {
            const engine::SpriteRenderer* cell = sell->GetSpriteRenderer();
            shown += cell != nullptr && cell->IsVisible() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(cellsShown(EnemyGrid()), 15);
    Battle().StartBattle();
    RunFrames(1);
    EXPECT_EQ(cellsShown(EnemyGrid()), 0) << "the enemy's cells stay drawn in the battle";
    EXPECT_EQ(cellsShown(PlayerGrid()), 0);

    // Felled in the battle: the ring goes with the health bar; the winner keeps its own.
    game::BattleUnit* enemy = EnemyOn(0);
    enemy->TakeDamage(1e6f);
    // No frame runs after the hit, so the ring has to vanish within TakeDamage itself.
    EXPECT_FALSE(ringShown(*enemy));
    EXPECT_TRUE(ringShown(*ally));
}

}  // namespace
}  // namespace combat_test
