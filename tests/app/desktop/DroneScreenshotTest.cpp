/*
 * Drives a real drone strike in the desktop scene and judges it by the pixels of captured frames.
 * The fixture puts the profile at the drone's tutorial, starts the battle and waits for the
 * pointing finger. The test then walks one strike through in order: finger, aim ring, flight
 * across the screen, explosion. Game time is stopped before the aim, pass and strike captures and
 * started again afterwards, because the next wait needs the battle to move on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/combat/BattleUnit.h"
#include "game/drone/BayraktartController.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/ui/LobbyWindow.h"
#include "tests/app/desktop/DesktopSceneFixture.h"

namespace {

using test_desktop::DifferingPixels;
using test_desktop::PixelBox;
using test_desktop::PixelsNear;

// The drone's first level, its tutorial not yet done: the battle runs until the drone is charged
// and the tutorial points at an enemy.
class DroneScreenshot : public test_desktop::DesktopSceneFixture {
protected:
    void SetUp() override {
        DesktopSceneFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked here before the engine is used.
        if (IsSkipped()) {
            return;
        }
        game::User::SetTutorStage(-1);
        // The profile holds one less than the configured level number: a configured 5 would be
        // stored as 4.
        game::User::SetLevel(content->Config().lvlToBayraktarTutor - 1);
        game::User::SetBayraktarShown(false);
        Capture(30);
        // The free-unit offer may or may not be up at this point. Claiming it and running some
        // frames gets it out of the way before the battle starts.
        if (auto* offer = engine->GetScene().FindObjectOfType<game::FreeUnitPopup>(true);
            offer != nullptr && offer->IsShowing()) {
            offer->Claim();
            runner->RunFrames(30);
        }
        battle = engine->GetScene().FindObjectOfType<game::BattleManager>();
        drone = engine->GetScene().FindObjectOfType<game::BayraktartController>();
        ASSERT_NE(battle, nullptr);
        ASSERT_NE(drone, nullptr);
        // The player's side stays empty, so nothing ends the battle while the drone is looked at; the
        // lobby's controls leave as the fight button would take them.
        battle->StartBattle();
        if (auto* lobby = engine->GetScene().FindObjectOfType<game::LobbyWindow>()) {
            lobby->GetGameObject().SetActive(false);
        }
        finger = engine->GetScene().Find("BayractarTutor");
        ASSERT_NE(finger, nullptr);
        ASSERT_TRUE(runner->RunUntil([this] { return Finger() != nullptr; }, 20000)) << "no tutorial";
    }

    // Looks the object up afresh on each call, so a finger that has left the scene gives null and
    // not an old pointer.
    engine::GameObject* Finger() const { return engine->GetScene().Find("BayraktarFinger"); }

    game::BattleManager* battle = nullptr;
    game::BayraktartController* drone = nullptr;
    engine::GameObject* finger = nullptr;
};

// The tutorial's finger is the game's drawn hand over the field, not a blank block; a strike shows a ring as
// wide as its reach, the drone crossing the field, and the rockets' explosions.
TEST_F(DroneScreenshot, TheFingerIsAHandTheAimARingAndThePassAndItsExplosionsShow) {
    runner->RunFrames(20);
    ASSERT_NE(Finger(), nullptr) << "the tutorial ended early; battle on: " << battle->IsBattleProcess();
    const engine::FrameImage tutorial = Capture(1);
    Keep(tutorial, "drone_tutorial.png");
    // The frame height is needed because UI rects count y upwards while frame rows count from the
    // top.
    const PixelBox hand = PixelBox::Of(*Finger()->GetComponent<engine::RectTransform>(), tutorial.height);
    ASSERT_GT(hand.ClippedTo(tutorial).Area(), 400) << "the finger is off screen";
    // The two colours differ by 0.2 in blue, more than both tolerances together, so no pixel
    // counts as white and skin at once. In a box of 2000 pixels, fewer than 200 may be white and
    // more than 250 must be skin.
    const int white = PixelsNear(tutorial, hand, glm::vec4(1.0f), 0.04f);
    const int skin = PixelsNear(tutorial, hand, {1.0f, 0.92f, 0.8f, 1.0f}, 0.06f);
    EXPECT_LT(white, hand.ClippedTo(tutorial).Area() / 10) << "a white block stands where the hand should be";
    EXPECT_GT(skin, hand.ClippedTo(tutorial).Area() / 8) << "no hand drawn";

    std::vector<game::BattleUnit*> enemies;
    for (const auto& enemy : battle->GetEnemies()) {
        if (enemy && enemy->IsAllive()) {
            enemies.push_back(enemy.Get());
        }
    }
    ASSERT_FALSE(enemies.empty());
    // The strike can be ordered only once the drone is charged, so the battle runs on until then.
    ASSERT_TRUE(runner->RunUntil([this] { return drone->CanActivate(); }, 20000));
    const glm::vec3 target = enemies.front()->Positon();
    drone->ForceHandleInput(target);
    // CanStart turning false is the sign that the input was taken as a strike.
    ASSERT_FALSE(drone->CanStart()) << "no strike";
    runner->RunFrames(2);
    engine->GetTime().SetTimeScale(0.0f);
    const engine::FrameImage aimed = Capture(1);
    Keep(aimed, "drone_aim.png");
    // The ring runs through the points at the strike's reach from the aim.
    const float reach = content->Config().bayraktaraueDamageDistance;
    int ring = 0;
    // With a reach of 5 and a tap at (2, 0, 3) the probes are (7, 0, 3), (-3, 0, 3), (2, 0, 8) and
    // (2, 0, -2). One of the four may miss, for instance where something covers the ring.
    for (const glm::vec3& side :
         {glm::vec3(reach, 0, 0), glm::vec3(-reach, 0, 0), glm::vec3(0, 0, reach), glm::vec3(0, 0, -reach)}) {
        const auto at = PixelOf(drone->TapPoint() + side);
        ASSERT_TRUE(at.has_value());
        ring += PixelsNear(aimed, PixelBox::Around(*at, 3), {1.0f, 0.2f, 0.15f, 1.0f}, 0.2f) > 0 ? 1 : 0;
    }
    EXPECT_GE(ring, 3) << "no ring at the strike's reach";

    engine->GetTime().SetTimeScale(1.0f);
    // Keeps the drone 60 pixels inside a 540x960 frame: 480 is 540 - 60 and 900 is 960 - 60.
    const auto onScreen = [this] {
        const auto at = PixelOf(drone->GetTransform().Position());
        return at.has_value() && at->x > 60 && at->x < 480 && at->y > 60 && at->y < 900;
    };
    ASSERT_TRUE(runner->RunUntil(onScreen, 20000)) << "the drone never crosses the screen";
    engine->GetTime().SetTimeScale(0.0f);
    const engine::FrameImage pass = Capture(1);
    Keep(pass, "drone_pass.png");
    const auto at = PixelOf(drone->GetTransform().Position() + glm::vec3(0.0f, 3.0f, 0.0f));
    ASSERT_TRUE(at.has_value());
    // With time stopped, hiding the drone is the one change between the two frames, so the pixels
    // that differ are its own. It is shown again before the strike goes on.
    drone->GetGameObject().SetActive(false);
    const engine::FrameImage without = Capture(1);
    drone->GetGameObject().SetActive(true);
    EXPECT_GT(DifferingPixels(pass, without, PixelBox::Around(*at, 40)), 200) << "the drone is not drawn";

    engine->GetTime().SetTimeScale(1.0f);
    // A system counts once it has live particles; one that merely exists under that name does not.
    const auto exploding = [this] {
        for (engine::ParticleSystem* fire : engine->GetScene().FindObjectsOfType<engine::ParticleSystem>()) {
            if (fire->GetGameObject().Name() == "RocketExplosion" && !fire->Particles().empty()) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(runner->RunUntil(exploding, 20000)) << "no rocket exploded";
    const float boom = engine->GetTime().GameTime();
    // Waits on game time, so the time scale must be back at 1 by now.
    runner->RunUntil([&] { return engine->GetTime().GameTime() > boom + 0.15f; }, 10000);
    engine->GetTime().SetTimeScale(0.0f);
    const engine::FrameImage strike = Capture(1);
    Keep(strike, "drone_strike.png");
    const auto blast = PixelOf(drone->TapPoint());
    ASSERT_TRUE(blast.has_value());
    EXPECT_GT(PixelsNear(strike, PixelBox::Around(*blast, 50), {1.0f, 0.6f, 0.2f, 1.0f}, 0.25f), 40)
        << "no fire where the rockets land";
}

}  // namespace
