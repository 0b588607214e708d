/*
 * Plays the first level's battle through the real renderer and judges it mostly by the pixels of
 * captured frames. Each test enters through StartBattle, which buys units, waits for them to land
 * and presses the start button, then drives the runner until the moment it wants to see. To tell
 * what one object adds to the picture, a test captures a frame with it and one without it and
 * counts the pixels that differ. That works only while game time is stopped, so FreezeGameTime has
 * to come before the first frame of such a pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/Arrow.h"
#include "game/combat/BattleEffects.h"
#include "game/combat/BattleUnit.h"
#include "game/combat/StatusBar.h"
#include "game/content/ArtPalette.h"
#include "game/flow/BattleManager.h"
#include "game/scene/MainSceneUi.h"
#include "game/ui/WinWindow.h"
#include "game/units/AssetsManager.h"
#include "game/units/GameUnit.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::DifferingPixels;
using test_desktop::PixelBox;

// A fresh profile's first level, fought by the starting unit and two ranged units bought for it.
class BattleScreenshot : public test_desktop::DesktopSceneFixture {
protected:
    // Returns the lobby's last frame.
    engine::FrameImage StartBattle() {
        Capture(30);
        game::UnitsProvider* provider = One<game::UnitsProvider>();
        EXPECT_NE(provider, nullptr);
        // GoogleTest's ASSERT macros do not compile in a function that returns a value, so each
        // lookup here is an EXPECT followed by a guard against null.
        if (provider != nullptr) {
            provider->BuyUnit(game::AttackType::Range, 0.0f, false, -1);
            provider->BuyUnit(game::AttackType::Range, 0.0f, false, -1);
        }
        // Frames last as long as the machine takes to draw them: wait for the bought units to land.
        const auto landed = [this] {
            // One unit still in flight is enough to keep waiting; with no units in the scene the
            // loop falls through and counts as landed.
            for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
                if (unit->IsFly()) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(runner->RunUntil(landed, 5000));
        // Taken before the click, so it shows the field without any battle or result window and
        // can serve as the baseline for both.
        const engine::FrameImage lobby = Capture(2);
        engine::GameObject* start = engine->GetScene().Find(game::MainSceneUi::StartButton);
        EXPECT_NE(start, nullptr);
        if (start != nullptr) {
            EXPECT_TRUE(start->GetComponent<engine::Button>()->Click());
        }
        game::BattleManager* battle = One<game::BattleManager>();
        EXPECT_TRUE(battle != nullptr && battle->IsBattleProcess());
        return lobby;
    }

    // The frame pixels of the middle of a bar layer.
    std::optional<glm::ivec2> PixelOf(const engine::SpriteRenderer& layer) const {
        // The rect holds two opposite corners, (x, y) and (z, w), so their average is the centre:
        // corners (-1, 0) and (1, 0.2) give (0, 0.1). The fourth component is 1 so that the
        // layer's translation applies when the matrix takes the point to world space.
        const glm::vec4 rect = layer.LocalRect();
        const glm::vec4 middle((rect.x + rect.z) / 2.0f, (rect.y + rect.w) / 2.0f, 0.0f, 1.0f);
        return DesktopSceneFixture::PixelOf(glm::vec3(layer.LocalToWorld() * middle));
    }
    using DesktopSceneFixture::PixelOf;

    // Pixels of the box close to a side's colour: blue for allies, orange for enemies.
    int SidePixels(const engine::FrameImage& frame, PixelBox box, bool enemy) const {
        // The tolerance applies to red, green and blue separately: 0.15 is about 38 of 255 levels,
        // which allows some shading but must stay too narrow to mix up the two sides.
        return test_desktop::PixelsNear(frame, box, content->Art().palette.Side(enemy), 0.15f);
    }
};

TEST_F(BattleScreenshot, MidBattleShowsHealthBarsInTheSidesColoursAndProjectilesInFlight) {
    StartBattle();
    const auto flying = [this] {
        std::vector<game::Arrow*> arrows;
        for (game::Arrow* arrow : engine->GetScene().FindObjectsOfType<game::Arrow>()) {
            // An arrow object may exist without being in flight, so it has to be both active and
            // aimed at something to count.
            if (arrow->GetGameObject().ActiveInHierarchy() && arrow->HasTarget()) {
                arrows.push_back(arrow);
            }
        }
        return arrows;
    };
    ASSERT_TRUE(runner->RunUntil([&] { return flying().size() >= 2; }, 600)) << "nobody fired";
    // From here to the end of the test every capture shows the same instant, which lets the later
    // frames be compared with this one.
    FreezeGameTime();
    // Hit and buy puffs drift in front of the bars at moments that depend on the frame times.
    for (engine::ParticleSystem* puff : engine->GetScene().FindObjectsOfType<engine::ParticleSystem>()) {
        puff->GetGameObject().SetActive(false);
    }
    const engine::FrameImage frame = Capture(2);
    Keep(frame, "battle.png");

    int bars = 0;
    for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        const game::StatusBar* bar = unit->HealthBar();
        // A nearly empty bar leaves too little colour to sample, so units below a fifth of their
        // health are passed over, as are those without a visible bar.
        if (bar == nullptr || !bar->GetGameObject().ActiveInHierarchy() || bar->Fill() < 0.2f) {
            continue;
        }
        SCOPED_TRACE(unit->data->name + (unit->IsEnemy ? " (enemy)" : " (ally)"));
        const auto at = PixelOf(*bar->Image());
        ASSERT_TRUE(at.has_value());
        // A radius of 3 gives a 7x7 box, 49 pixels, of which 5 must carry the side's colour. The
        // next check wants none of the other side's colour, so a bar drawn in the wrong one fails
        // both.
        EXPECT_GE(SidePixels(frame, PixelBox::Around(*at, 3), unit->IsEnemy), 5)
            << "no bar at " << at->x << "," << at->y;
        EXPECT_EQ(SidePixels(frame, PixelBox::Around(*at, 3), !unit->IsEnemy), 0);
        ++bars;
    }
    EXPECT_GE(bars, 4) << "three allies and the enemies of the first level";

    // The strength bar under the top bar reads in the same pair: blue for the player, orange for the enemy.
    for (const auto& [name, enemy] : {std::pair{"MyHp", false}, std::pair{"EnemyHp", true}}) {
        SCOPED_TRACE(name);
        const PixelBox gauge = BoxOf(name, frame.height);
        ASSERT_GT(gauge.Area(), 0);
        // The gauge shrinks as its army loses strength, so a quarter of the box is enough: 500
        // pixels of a 2000 pixel gauge.
        EXPECT_GE(SidePixels(frame, gauge, enemy), gauge.Area() / 4);
        EXPECT_EQ(SidePixels(frame, gauge, !enemy), 0);
    }

    // Collected before any arrow is hidden, because flying() leaves out inactive objects and would
    // return nothing afterwards.
    const std::vector<game::Arrow*> arrows = flying();
    // Each army reads by its colour: what a model adds to the frame leans blue for the player's units
    // and orange for the enemy's, in the melee as at rest.
    for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        if (!unit->IsAllive() || unit->GetGameUnit() == nullptr) {
            continue;
        }
        SCOPED_TRACE(unit->data->name + (unit->IsEnemy ? " (enemy)" : " (ally)"));
        const auto at = PixelOf(unit->GetGameUnit()->HitPoint());
        ASSERT_TRUE(at.has_value());
        // Hides this one model for a single frame. It must be shown again before the next unit's
        // turn, or that unit's bare frame would lack two models and the colours of both would be
        // mixed.
        unit->GetGameUnit()->GetGameObject().SetActive(false);
        const engine::FrameImage bare = Capture(1);
        unit->GetGameUnit()->GetGameObject().SetActive(true);
        // The loop below reads pixels directly, so the 81x81 box has to be cut to the frame for a
        // unit near the edge.
        const PixelBox box = PixelBox::Around(*at, 40).ClippedTo(frame);
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                // A box one pixel wide and high turns the counting helper into a test of a single
                // pixel: it differs, so the model covers or shades it.
                if (DifferingPixels(frame, bare, {x, y, x + 1, y + 1}) > 0) {
                    sum += glm::vec3(frame.Pixel(x, y)) / 255.0f;
                    ++count;
                }
            }
        }
        // Requires enough of the model to judge by, and also keeps the division below away from
        // zero.
        ASSERT_GT(count, 40);
        const glm::vec3 mean = sum / static_cast<float>(count);
        // Compares red with blue instead of matching a fixed colour, since models have many
        // shades. An ally averaging (0.3, 0.4, 0.6) scores 0.6 - 0.3 = 0.3 and passes; an enemy
        // with that mean scores -0.3 and fails.
        EXPECT_GT(unit->IsEnemy ? mean.r - mean.b : mean.b - mean.r, 0.2f)
            << "mean colour " << mean.r << "," << mean.g << "," << mean.b;
    }

    for (game::Arrow* arrow : arrows) {
        arrow->GetGameObject().SetActive(false);
    }
    const engine::FrameImage without = Capture(1);
    int drawn = 0;
    for (game::Arrow* arrow : arrows) {
        // An arrow behind the camera has no pixel and is not counted. For the others a single
        // changed pixel in the 9x9 box is enough, as a projectile is small on screen.
        if (const auto at = PixelOf(arrow->GetTransform().Position())) {
            drawn += DifferingPixels(frame, without, PixelBox::Around(*at, 4)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(drawn, 2) << "of " << arrows.size() << " projectiles in flight";
}

TEST_F(BattleScreenshot, TheWonBattlesResultWindowCoversTheField) {
    const engine::FrameImage lobby = StartBattle();
    runner->RunFrames(5);
    for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        // The damage is far beyond a first-level unit's health, so one hit each ends the battle.
        if (unit->IsEnemy && unit->IsAllive()) {
            unit->TakeDamage(1e6f);
        }
    }
    game::WinWindow* window = One<game::WinWindow>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runner->RunUntil([window] { return window->IsShowing(); }, 10000));
    const float shown = engine->GetTime().RealTime();
    // IsShowing turns true while the window may still be tweening in, so two tween lengths of real
    // time pass before the capture.
    runner->RunUntil(
        [&] { return engine->GetTime().RealTime() > shown + 2.0f * layout->ui.windowTweenDuration; }, 10000);
    const engine::FrameImage frame = Capture(1);
    Keep(frame, "result.png");

    const engine::GameObject* header = engine->GetScene().Find("Header");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetComponent<engine::Label>()->Text(), "VICTORY!");
    const PixelBox box =
        PixelBox::Of(*window->GetGameObject().GetComponent<engine::RectTransform>(), frame.height);
    // The window's rect may reach past the screen, so only its visible part counts: over 51840
    // pixels of a 540x960 frame.
    ASSERT_GT(box.ClippedTo(frame).Area(), frame.width * frame.height / 10);
    EXPECT_GT(DifferingPixels(frame, lobby, box), box.ClippedTo(frame).Area() / 2);
}

// A hit flashes the model white for a moment and floats its damage up from it; a soldier's death
// raises a puff of dust and, a few seconds on, the body sinks into the ground.
TEST_F(BattleScreenshot, HitsFlashAndFloatTheirDamageAndDeadSoldiersSink) {
    StartBattle();
    runner->RunFrames(2);
    FreezeGameTime();
    game::BattleUnit* enemy = nullptr;
    for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        // Keeps the last living enemy that is not a machine; the later steps look for the humanoid
        // death puff and a sinking body.
        enemy = unit->IsEnemy && unit->IsAllive() && !unit->data->isMachine ? unit : enemy;
    }
    ASSERT_NE(enemy, nullptr);
    game::BattleEffects* effects = One<game::BattleEffects>();
    ASSERT_NE(effects, nullptr);
    // Fighting has already begun and may have raised numbers of its own, so the check is for one
    // more than before, not for a total.
    const int before = effects->ShownNumbers();
    const engine::FrameImage calm = Capture(1);
    enemy->TakeDamage(3.0f);
    // No frame runs between the hit and these two checks: TakeDamage itself has to raise the
    // number and start the flash.
    EXPECT_EQ(effects->ShownNumbers(), before + 1);
    EXPECT_GT(enemy->GetGameUnit()->Flash(), 0.5f);
    const engine::FrameImage hit = Capture(1);
    Keep(hit, "hit.png");
    const auto at = PixelOf(enemy->GetGameUnit()->HitPoint());
    ASSERT_TRUE(at.has_value());
    // The flash brightens the model; the number is drawn just above it.
    const PixelBox body = PixelBox::Around(*at, 12);
    EXPECT_GT(test_desktop::MeanBrightness(hit, body), test_desktop::MeanBrightness(calm, body) + 0.05f);
    int numbers = 0;
    for (const auto& label : effects->Numbers()) {
        // Entries can be empty or switched off, and only a number now on show has a place to
        // check.
        if (label && label->GetGameObject().ActiveSelf()) {
            const PixelBox box =
                PixelBox::Of(*label->GetGameObject().GetComponent<engine::RectTransform>(), hit.height);
            // Rows count from the top, so a smaller bottom means higher up; the label may overlap
            // the hit point by a few pixels.
            EXPECT_LT(box.bottom, at->y + 5) << "the number hangs above the unit";
            numbers += DifferingPixels(hit, calm, box) > 20 ? 1 : 0;
        }
    }
    // Numbers left from earlier hits stand in both frames and so do not differ, which leaves just
    // the one from this hit.
    EXPECT_EQ(numbers, 1);

    // Dust, sinking and the final hiding all run on game time, so the clock has to move again
    // before the fatal hit.
    engine->GetTime().SetTimeScale(1.0f);
    enemy->TakeDamage(1e6f);
    const auto dust = [this] {
        for (engine::ParticleSystem* puff : engine->GetScene().FindObjectsOfType<engine::ParticleSystem>()) {
            // The puff's object can exist before it has emitted anything, so it must also hold
            // live particles.
            if (puff->GetGameObject().Name() == game::AssetsManager::HumanoidDeathParticle &&
                !puff->Particles().empty()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(runner->RunUntil(dust, 60)) << "no dust where the soldier fell";
    const float fell = engine->GetTime().GameTime();
    runner->RunUntil([&] { return engine->GetTime().GameTime() > fell + 0.3f; }, 10000);
    Keep(Capture(1), "death.png");
    game::GameUnit* body0 = enemy->GetGameUnit();
    // Read after the dust and the 0.3 second wait, so the sink delay is measured from later than
    // the death itself and the half second on top is a lower bound.
    const float dead = engine->GetTime().GameTime();
    EXPECT_TRUE(runner->RunUntil(
        [&] { return engine->GetTime().GameTime() > dead + game::BattleEffects::SinkDelay + 0.5f; }, 10000));
    EXPECT_LT(body0->GetTransform().LocalPosition().y, -0.05f) << "the body sinks";
    // Once sunk, the body is switched off and not destroyed, so the pointer taken earlier can
    // still be asked for its state.
    EXPECT_TRUE(runner->RunUntil([&] { return !body0->GetGameObject().ActiveSelf(); }, 10000));
}

}  // namespace
