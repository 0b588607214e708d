/*
 * Runs the drone strike in the real main scene, from charging through aiming and impact to the
 * tutorial and the upgrade offer. A typical test loads a level, starts a battle against chosen
 * enemies, waits until the label shows a full charge, strikes, and then reads health, label and
 * scene objects. The order matters, because User state such as the upgrade or a finished tutorial
 * is set before the level loads and is kept in a store shared by all loads of a test. Waits carry
 * small margins, since events land on the first frame after their time.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "game/board/InputProvider.h"
#include "game/combat/Arrow.h"
#include "game/content/GameConfig.h"
#include "game/scene/DroneScene.h"
#include "game/services/Analytics.h"
#include "tests/game/drone/DroneFixture.h"

namespace drone_test {
namespace {

using engine::AnalyticsEvent;

// Level 6 (index 5) comes after the tutorial level 5 of the small content.
constexpr int AfterTutorial = 5;

class DroneStrikeTest : public DroneFixture {};

TEST_F(DroneStrikeTest, ChargesOneRocketPerStepOfRealTimeForEitherModel) {
    struct Case {
        const char* name;
        bool upgraded;
        std::vector<const char*> labels;  // after each charge step
    };
    // The base model must come first: the upgrade is stored with the user, and nothing in the loop
    // takes it back.
    const Case cases[] = {{"base", false, {"1/2", "2/2"}}, {"upgraded", true, {"1/3", "2/3", "3/3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.upgraded) {
            game::User::UpgradeBayraktar();
        }
        LoadLevel(AfterTutorial);
        StartBattleAgainst({"TITAN"});
        EXPECT_EQ(DroneLabel(), std::string("0/") + (c.upgraded ? "3" : "2"));
        // Both models are full after twice the reload time, on real time even while the game is slowed.
        const float step = 2.0f * Config().bayraktarReloadTime / static_cast<float>(c.labels.size());
        // The step is the doubled reload time split over the rockets. With a reload time of 6, the
        // base model charges every 6 seconds and the upgraded one every 4, and both are full after
        // 12.
        EXPECT_NEAR(Drone().ChargeStep(), step, 1e-4f);
        engine.GetTime().SetTimeScale(0.5f);
        // A charge lands on the first frame past its time, so the steps drift by up to a frame each.
        for (const char* label : c.labels) {
            // Each round runs 0.05 seconds longer than a step, to absorb the drift. The early
            // checks thus come about 0.25, 0.20 and 0.15 seconds before the charge, and the late
            // ones 0.05, 0.10 and 0.15 after it.
            RunSeconds(step - 0.25f);
            EXPECT_NE(DroneLabel(), label);
            RunSeconds(0.3f);
            EXPECT_EQ(DroneLabel(), label);
        }
        // The bar drained over the whole charge.
        EXPECT_LT(BarFill(), 0.05f);
        // The engine outlives the round, so the slowed time must not carry over into the next
        // case.
        engine.GetTime().SetTimeScale(1.0f);
    }
}

TEST_F(DroneStrikeTest, RocketsHurtOnlyTheEnemiesAroundTheAimOncePerRocket) {
    LoadLevel(AfterTutorial);
    // Neighbouring cells stand further apart than the small content's radius of 3.
    StartBattleAgainst({"TITAN", "TITAN"});
    RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
    ASSERT_EQ(DroneLabel(), "2/2");
    const glm::vec3 aim = Enemy(0).Positon();
    // Guards the setup: if the second enemy stood within the radius, its unchanged health below
    // would prove nothing.
    ASSERT_GT(engine::Distance(Enemy(1).Positon(), aim), Config().bayraktaraueDamageDistance);
    const float before0 = Enemy(0).Health();
    const float before1 = Enemy(1).Health();

    // Hands the aim straight to the controller without a tap on the screen. CanStart turns false
    // when the strike is accepted, which is how these tests tell an accepted aim from an ignored
    // one.
    Drone().ForceHandleInput(aim);
    EXPECT_FALSE(Drone().CanStart());
    EXPECT_EQ(
        Count(AnalyticsEvent::Design("BayraktarActivated LVL " + std::to_string(game::User::LvlCounter()))),
        1);
    // Long enough for the whole pass: approach, both impacts and the return to the resting place.
    RunSeconds(6.0f);

    const float damage = content.content->Levels().levels[AfterTutorial].bayraktarDamage;
    // Two rockets each take the level's damage once. Counting an enemy twice per rocket would take
    // four times the damage instead of two.
    EXPECT_FLOAT_EQ(Enemy(0).Health(), before0 - 2.0f * damage);
    // The second rocket lands next to it, and still it takes nothing.
    EXPECT_FLOAT_EQ(Enemy(1).Health(), before1);
    // The pass is over: empty again, the bar full before it drains anew.
    EXPECT_TRUE(Drone().CanStart());
    EXPECT_EQ(DroneLabel(), "0/2");
    EXPECT_EQ(Object("Bayraktar")->GetTransform().Position(), layout.layout->drone.restPosition);
    EXPECT_EQ(Object("BayraktarAim"), nullptr);
}

TEST_F(DroneStrikeTest, RocketsComeDownOnTheGroundInARowFromTheAim) {
    LoadLevel(AfterTutorial);
    StartBattleAgainst({"TITAN"});
    RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
    const glm::vec3 aim = Enemy(0).Positon();
    Drone().ForceHandleInput(aim);
    std::vector<game::Arrow*> rockets;
    // Waits for the moment when both rockets are in the air together. The list is fetched anew at
    // every poll, and the limit ends the wait if that moment never comes.
    ASSERT_TRUE(runner.RunUntil(
        [&] {
            rockets = engine.GetScene().FindObjectsOfType<game::Arrow>();
            return rockets.size() == 2u;
        },
        600));
    const auto& drone = layout.layout->drone;
    // The ground is a box given by its centre, so its upper face lies half its height above that:
    // centre -0.5 and height 1 would give 0.
    const float ground = drone.groundCenter.y + drone.groundSize.y * 0.5f;
    for (size_t i = 0; i < rockets.size(); ++i) {
        const glm::vec3 to = rockets[i]->Destination();
        EXPECT_FLOAT_EQ(to.y, ground) << "rocket " << i;
        // Rocket 0 goes to the aim itself and rocket 1 one step further along x. Across the row,
        // on z, a rocket may stray by up to half a unit to either side.
        EXPECT_NEAR(to.x, aim.x + static_cast<float>(i) * Config().bayraktarRocketStepSize, 1e-4f);
        EXPECT_NEAR(to.z, aim.z, 0.5f + 1e-4f);
    }
}

TEST_F(DroneStrikeTest, TheRadiusIsMeasuredFromTheAimInThreeDimensions) {
    const struct {
        const char* name;
        float beyondRadius;
        bool hit;
    } cases[] = {{"just inside", -0.01f, true}, {"just outside", 0.01f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadLevel(AfterTutorial);
        StartBattleAgainst({"TITAN"});
        RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
        const float before = Enemy(0).Health();
        const glm::vec3 enemy = Enemy(0).Positon();
        // The aim keeps the marker's height above the ground, which counts in the distance.
        const float dy = layout.layout->drone.aimHeight - enemy.y;
        const float reach = Config().bayraktaraueDamageDistance + c.beyondRadius;
        // Offsets the aim along z so that the straight distance, height included, equals reach.
        // With radius 3 the inside case has reach 2.99; a height difference of 1 would then need
        // an offset of about 2.82. The reach must be larger than the height difference, or the
        // root has no real value.
        Drone().ForceHandleInput(enemy + glm::vec3(0.0f, 0.0f, std::sqrt(reach * reach - dy * dy)));
        RunSeconds(6.0f);
        EXPECT_EQ(Enemy(0).Health() < before, c.hit);
    }
}

TEST_F(DroneStrikeTest, TapsAreIgnoredUntilFullAndPermitted) {
    LoadLevel(AfterTutorial);
    StartBattleAgainst({"TITAN"});
    RunSeconds(Config().bayraktarReloadTime + 0.1f);
    ASSERT_EQ(DroneLabel(), "1/2");
    // Only one of two rockets is ready, so both ways of aiming, the button and a point on the
    // field, have to be refused.
    TapControl(game::DroneScene::ButtonName);
    Drone().ForceHandleInput(Enemy(0).Positon());
    EXPECT_TRUE(Drone().CanStart());

    RunSeconds(Config().bayraktarReloadTime);
    ASSERT_EQ(DroneLabel(), "2/2");
    // Permission is separate from the charge: even a full drone ignores the aim while it is
    // withdrawn. The tutorial relies on this.
    Drone().SetCanActivate(false);
    Drone().ForceHandleInput(Enemy(0).Positon());
    EXPECT_TRUE(Drone().CanStart());

    // The button aims at the strongest enemy by itself.
    Drone().SetCanActivate(true);
    TapControl(game::DroneScene::ButtonName);
    EXPECT_FALSE(Drone().CanStart());
    // Height is left out of the comparison, because the aim keeps the marker's own height and not
    // the enemy's.
    EXPECT_FLOAT_EQ(Drone().TapPoint().x, Battle().GetMaxEnemyPos().x);
    EXPECT_FLOAT_EQ(Drone().TapPoint().z, Battle().GetMaxEnemyPos().z);
}

TEST_F(DroneStrikeTest, ATapOnTheFieldAimsWhereItHitsTheGround) {
    LoadLevel(AfterTutorial);
    StartBattleAgainst({"TITAN"});
    RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
    const engine::Camera* camera = engine::Camera::Main(engine.GetScene());
    const glm::vec3 ground{3.0f, layout.layout->GroundHeight(), -4.0f};
    // Projects a known ground point to the screen and taps there, so the controller has to find
    // the way back to the same point. The conversion to two components drops the depth. The point
    // must lie at ground height, or the ray would meet the ground somewhere else.
    Tap(glm::vec2(camera->WorldToScreenPoint(ground)));
    ASSERT_FALSE(Drone().CanStart());
    EXPECT_NEAR(Drone().TapPoint().x, ground.x, 1e-2f);
    EXPECT_NEAR(Drone().TapPoint().z, ground.z, 1e-2f);
    // The drone flies the aim's lane.
    EXPECT_NEAR(Object("Bayraktar")->GetTransform().Position().z, ground.z, 1e-2f);
}

TEST_F(DroneStrikeTest, AnUpgradeDuringTheLevelMakesAFullChargePartial) {
    LoadLevel(AfterTutorial);
    StartBattleAgainst({"TITAN"});
    RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
    ASSERT_EQ(DroneLabel(), "2/2");
    game::User::UpgradeBayraktar();
    // The upgrade is stored before the event goes out, since the event carries no values and the
    // controller has to take the new rocket count from elsewhere. The two rockets already charged
    // are kept, so 2/2 becomes 2/3 and the drone has to wait for the third.
    game::BayaktarUpgradeWindow::BayraktarUpgraded.Invoke();
    EXPECT_EQ(DroneLabel(), "2/3");
    EXPECT_EQ(Object("Model1"), nullptr);
    EXPECT_NE(Object("Model2"), nullptr);
    Drone().ForceHandleInput(Enemy(0).Positon());
    EXPECT_TRUE(Drone().CanStart());
}

TEST_F(DroneStrikeTest, TheButtonDoesNothingWhenNoEnemyIsLeft) {
    LoadLevel(AfterTutorial);
    StartBattleAgainst({"TITAN"});
    RunSeconds(2.0f * Config().bayraktarReloadTime + 0.1f);
    // The damage is far above any health used here, so the only enemy falls, and the battle is
    // over one frame later.
    Enemy(0).TakeDamage(1e6f);
    RunFrames(1);
    ASSERT_TRUE(Battle().isBattleEnded);
    // The controls are hidden after the end; the button's own handler still refuses to aim at nobody.
    engine::GameObject* button = Object("UIBayraktart");
    EXPECT_EQ(button, nullptr);
    EXPECT_TRUE(Drone().CanStart());
}

// ---- Tutorial ----

class DroneTutorTest : public DroneFixture {
protected:
    void StartTutorialLevel() {
        // The setting counts levels from 1 while LoadLevel takes an index from 0. The tutorial is
        // marked as not done, which is what makes it run.
        LoadLevel(Config().lvlToBayraktarTutor - 1, false);
        StartBattleAgainst({"TITAN", "TITAN"});
    }
};

TEST_F(DroneTutorTest, SlowsTheGameAndPermitsTheStrikeAfterTheFinger) {
    StartTutorialLevel();
    EXPECT_FALSE(Drone().CanActivate());
    EXPECT_NEAR(Drone().ChargeStep(), game::BayraktartController::TutorialChargeStep, 1e-6f);
    // Two short tutorial steps fill the base model; the extra 0.05 seconds cover the frame on
    // which the last charge lands.
    RunSeconds(2.0f * game::BayraktartController::TutorialChargeStep + 0.05f);
    ASSERT_EQ(DroneLabel(), "2/2");
    EXPECT_TRUE(Tutor().IsRunning());
    EXPECT_NE(Object("BayraktarFinger"), nullptr);
    EXPECT_NE(Object("BayraktarTitle"), nullptr);
    EXPECT_LT(TimeScale(), 1.0f);
    // Still slowing: a tap now is ignored.
    EXPECT_FALSE(Drone().CanActivate());
    Drone().ForceHandleInput(Enemy(0).Positon());
    EXPECT_TRUE(Drone().CanStart());

    // Gives the slowdown time to finish. Permission comes only then, with the time scale close to
    // the tutorial's target value.
    RunSeconds(2.0f);
    EXPECT_TRUE(Drone().CanActivate());
    EXPECT_NEAR(TimeScale(), Tutor().TimeScaleValue(), 0.02f);
    Drone().ForceHandleInput(Enemy(0).Positon());
    EXPECT_FALSE(Drone().CanStart());
    // The accepted strike ends the tutorial by itself: normal speed returns at once, and the
    // stored flag keeps it from running again.
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutor().IsRunning());
    EXPECT_TRUE(game::User::BayraktarShown());
    EXPECT_EQ(Object("BayraktarFinger"), nullptr);
}

TEST_F(DroneTutorTest, ABattleEndStopsItWithoutCompletingIt) {
    StartTutorialLevel();
    RunSeconds(2.0f * game::BayraktartController::TutorialChargeStep + 0.5f);
    ASSERT_TRUE(Tutor().IsRunning());
    // The enemies are looked up by index at each call, so the later one is felled first; index 0
    // then stays valid whether or not the dead leave the list.
    Enemy(1).TakeDamage(1e6f);
    Enemy(0).TakeDamage(1e6f);
    RunFrames(1);
    ASSERT_TRUE(Battle().isBattleEnded);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Tutor().IsRunning());
    EXPECT_EQ(Object("BayraktarFinger"), nullptr);
    EXPECT_EQ(Object("BayraktarTitle"), nullptr);
    // Ending the battle only cleans up. Because the player never struck, the tutorial stays open.
    EXPECT_FALSE(game::User::BayraktarShown());
}

TEST_F(DroneTutorTest, ControlsAndPermissionByLevel) {
    struct Case {
        const char* name;
        int levelNumberFromTutor;  // 0: the tutorial level
        bool tutorialDone;
        bool controlsShown;
        bool permitted;
    };
    const Case cases[] = {
        {"before the tutorial level", -1, false, false, true},
        {"tutorial level, first time", 0, false, true, false},
        {"tutorial level, done", 0, true, true, true},
        {"later level, done", 2, true, true, true},
        // Left without a strike: the drone still works on later levels.
        {"later level, never struck", 2, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the tutorial on level 5, the offsets -1, 0 and 2 load the indices 3, 4 and 6.
        LoadLevel(Config().lvlToBayraktarTutor - 1 + c.levelNumberFromTutor, c.tutorialDone);
        // Before the battle starts the controls are absent on every level, including those that
        // show them afterwards.
        EXPECT_EQ(Object("UIBayraktart"), nullptr);
        EXPECT_EQ(Drone().CanActivate(), c.permitted);
        StartBattleAgainst({"TITAN"});
        EXPECT_EQ(Object("UIBayraktart") != nullptr, c.controlsShown);
    }
}

// ---- Upgrade offer ----

class DroneUpgradeTest : public DroneFixture {
protected:
    // Unlike the tutorial's level number, this setting is used directly as an index, with nothing
    // subtracted.
    int OfferLevel() { return Config().bayraktarUpgradeLvlShow; }
};

TEST_F(DroneUpgradeTest, OfferedOnItsLevelAndAfterEnoughBattlesButNeverOnceUpgraded) {
    struct Case {
        const char* name;
        int level;
        int matches;
        bool upgraded;
        bool shown;
    };
    const int delta = content.content->Config().deltaShowMatchesUpgrade;
    const int offer = content.content->Config().bayraktarUpgradeLvlShow;
    // The battle count is tried on both sides of its limit, delta - 1 and delta, on a level after
    // the offer's own, where the count alone decides.
    const Case cases[] = {
        {"its level, counter 0", offer, 0, false, true},
        {"later level, too few battles", offer + 1, delta - 1, false, false},
        {"later level, enough battles", offer + 1, delta, false, true},
        {"its level, upgraded", offer, delta, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the stored upgrade and battle count of the previous case. The new values must be
        // written before the level loads, as the window decides during loading whether to open.
        store.DeleteAll();
        for (int i = 0; i < c.matches; ++i) {
            game::User::IncrementBayaktarUpgradeMatchesCount();
        }
        if (c.upgraded) {
            game::User::UpgradeBayraktar();
        }
        LoadLevel(c.level);
        EXPECT_EQ(Upgrade().IsShowing(), c.shown);
        // Showing restarted the count, so only the offer's own level still qualifies.
        EXPECT_EQ(Upgrade().CanShow(), !c.upgraded && c.level == offer);
        if (c.shown) {
            // Showing restarts the count.
            EXPECT_EQ(game::User::GetBayaktarUpgradeMatchesCount(), 0);
        }
    }
}

TEST_F(DroneUpgradeTest, DeclineAppearsAfterTwoSecondsAndClosesWithoutUpgrade) {
    LoadLevel(OfferLevel());
    ASSERT_TRUE(Upgrade().IsShowing());
    EXPECT_TRUE(game::InputProvider::isUIShown);
    // The two waits bracket the delay: at 1.9 seconds the decline button is still absent, at 2.1
    // it can be tapped.
    RunSeconds(1.9f);
    EXPECT_EQ(Object(game::DroneScene::NoThanksName), nullptr);
    RunSeconds(0.2f);
    TapControl(game::DroneScene::NoThanksName);
    // The window closes with an animation, so its state and the input block are checked only after
    // the animation's length and a small margin.
    RunSeconds(layout.layout->drone.windowTweenDuration + 0.05f);
    EXPECT_FALSE(Upgrade().IsShowing());
    EXPECT_FALSE(game::InputProvider::isUIShown);
    EXPECT_EQ(Object("BayaktarUpgradeWindow"), nullptr);
    EXPECT_FALSE(game::User::IsBayraktarUpgraded());
}

TEST_F(DroneUpgradeTest, AWatchedVideoUpgradesTheDroneAtOnceAndAFailedOneChangesNothing) {
    LoadLevel(OfferLevel());
    ASSERT_TRUE(Upgrade().IsShowing());
    RunFrames(2);

    TapControl(game::DroneScene::ClaimName);
    // A failed video leaves the window open, so the same button can be used again below for a
    // second try.
    ads->FailRewarded("no fill");
    RunFrames(1);
    EXPECT_TRUE(Upgrade().IsShowing());
    EXPECT_FALSE(game::User::IsBayraktarUpgraded());
    const auto failed = AnalyticsEvent::Ad(engine::AdAction::FailedShow, engine::AdType::RewardedVideo,
                                           game::Analytics::AdSdkName, "BayraktarUpgraded");
    EXPECT_EQ(Count(failed), 1);

    TapControl(game::DroneScene::ClaimName);
    // The reward is granted when the video completes, and closing it comes after, in the order a
    // real advert reports them. The checks that follow run without another frame in between.
    ads->CompleteRewarded();
    ads->CloseRewarded();
    // The drone switches before the window has closed.
    EXPECT_TRUE(game::User::IsBayraktarUpgraded());
    EXPECT_EQ(Drone().MaxRocketCount(), 3);
    EXPECT_EQ(DroneLabel(), "0/3");
    EXPECT_TRUE(Upgrade().IsShowing());
    // A second claim while it closes grants nothing more.
    Upgrade().GiveReward();
    RunSeconds(layout.layout->drone.windowTweenDuration + 0.05f);
    EXPECT_FALSE(Upgrade().IsShowing());
    // Exactly one event despite the second GiveReward call above, which shows that the repeated
    // claim was dropped and not merely hidden.
    EXPECT_EQ(
        Count(AnalyticsEvent::Design("BayraktarUpgraded LVL " + std::to_string(game::User::LvlCounter()))),
        1);
    EXPECT_EQ(Count(AnalyticsEvent::Ad(engine::AdAction::Show, engine::AdType::RewardedVideo,
                                       game::Analytics::AdSdkName, "BayraktarUpgraded")),
              1);
}

}  // namespace
}  // namespace drone_test
