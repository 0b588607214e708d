/*
 * Plays one battle on the drone's level and checks what the player sees of the drone's button
 * while it charges and once it is full. The test buys units in the lobby, clicks the start button,
 * and then follows the rocket count from below its maximum up to it. Component state and captured
 * frames are checked side by side, so a glow that is lit in code but missing from the picture
 * fails too. The later checks rely on the full charge, which brings up the tutorial's title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/drone/BayraktartController.h"
#include "game/drone/DroneReadyGlow.h"
#include "game/flow/BattleManager.h"
#include "game/scene/DroneScene.h"
#include "game/scene/MainSceneUi.h"
#include "game/units/GameUnit.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::PixelBox;

// The drone's tutorial level, fought by the starting unit and a few ranged units bought for it.
class DroneButton : public test_desktop::DesktopSceneFixture {
protected:
    void SetUp() override {
        DesktopSceneFixture::SetUp();
        // A return from the base SetUp does not end this one, so a missing platform has to be
        // tested here again.
        if (platform == nullptr) {
            return;
        }
        // Level counts from zero and LvlCounter from one, so 4 and 5 both mean the fifth level.
        store.SetInt("Level", 4);
        store.SetInt("LvlCounter", 5);
        store.SetInt("Tutor", -1);
    }
};

TEST_F(DroneButton, ShowsTheDroneItsChargeAndAGlowOnlyWhenReadyAndTheTutorialTextClearOfTheArmies) {
    Capture(20);
    game::UnitsProvider* provider = One<game::UnitsProvider>();
    ASSERT_NE(provider, nullptr);
    for (int i = 0; i < 4; ++i) {
        provider->BuyUnit(game::AttackType::Range, 0.0f, false, -1);
    }
    Capture(30);
    engine::GameObject* start = engine->GetScene().Find(game::MainSceneUi::StartButton);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->GetComponent<engine::Button>()->Click());
    game::BayraktartController* drone = One<game::BayraktartController>();
    game::DroneReadyGlow* glow = One<game::DroneReadyGlow>();
    ASSERT_NE(drone, nullptr);
    ASSERT_NE(glow, nullptr);

    // Just three frames after the click, so the charge is still below its maximum.
    const engine::FrameImage charging = Capture(3);
    Keep(charging, "drone_charging.png");
    EXPECT_LT(drone->CurrentRocketCount(), drone->MaxRocketCount());
    EXPECT_FALSE(glow->IsLit());
    const engine::GameObject* icon = engine->GetScene().Find("BayraktarIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->Sprite(), "droneIcon");
    engine::Image* light = glow->GetComponent<engine::Image>();
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->IsEnabled()) << "the glow shows before the drone is ready";

    ASSERT_TRUE(
        runner->RunUntil([&] { return drone->CurrentRocketCount() >= drone->MaxRocketCount(); }, 3000));
    const engine::FrameImage ready = Capture(20);
    Keep(ready, "drone_ready.png");
    EXPECT_TRUE(glow->IsLit());
    // What the glow adds to the picture around the button, with time held still between the frames.
    FreezeGameTime();
    const engine::FrameImage lit = Capture(2);
    // The glow component goes off together with its image, so the unlit frame does not depend on
    // whether the component would light the image again.
    glow->SetEnabled(false);
    light->SetEnabled(false);
    const engine::FrameImage unlit = Capture(1);
    glow->SetEnabled(true);
    const PixelBox box = BoxOf("BayraktarBackLight", lit.height);
    EXPECT_GT(test_desktop::DifferingPixels(lit, unlit, box), box.Area() / 8) << "no glow when ready";

    // The tutorial's text on its plate lies over neither the battle bar nor a unit.
    const engine::GameObject* title = engine->GetScene().Find("BayraktarTitle");
    ASSERT_NE(title, nullptr) << "the tutorial runs at the first full charge";
    const engine::UIRect text = title->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::UIRect bar =
        engine->GetScene().Find("UIBattleBarHp")->GetComponent<engine::RectTransform>()->ScreenRect();
    // Compares heights alone: with a bar from y 100 to 120, the text must start above 120 or end
    // below 100, even if it stands to one side.
    EXPECT_TRUE(text.y > bar.y + bar.height || text.y + text.height < bar.y) << "over the battle bar";
    const engine::Camera* camera = engine::Camera::Main(engine->GetScene());
    for (game::BattleUnit* unit : engine->GetScene().FindObjectsOfType<game::BattleUnit>()) {
        const glm::vec3 at = camera->WorldToScreenPoint(unit->GetGameUnit()->HitPoint());
        // One point stands for each unit, its hit point, and a point on the text's edge counts as
        // covered.
        EXPECT_FALSE(at.x >= text.x && at.x <= text.x + text.width && at.y >= text.y &&
                     at.y <= text.y + text.height)
            << unit->data->name << " under the tutorial's text";
    }
}

}  // namespace
