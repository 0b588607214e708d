/*
 * Plays the bonus runner and its pop-up in the extras scene, from the run across the screen to the
 * payout. A run can end in three ways: it reaches its end point, it is tapped, which opens the
 * pop-up with the run's value, or a battle ends. In each case the runner must go back to its
 * resting place, hidden and ready to start again. The pop-up tests open it directly and check the
 * balance, the claim event and the delay of the no-thanks button.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"
#include "game/board/InputProvider.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasScene.h"
#include "game/ui/BonusDinoControll.h"
#include "game/ui/BonusPopup.h"
#include "tests/game/ui/ExtrasFixture.h"

namespace extras_test {
namespace {

// Waits on the pop-up's task from a routine, as a caller that awaits it would.
class TaskWaiter : public engine::Component {
public:
    bool resumed = false;
    // The task is taken by value, so the coroutine keeps its own copy across the wait.
    engine::Routine Wait(game::UITask task) {
        co_await task;
        resumed = true;
    }
};

class BonusRunnerTest : public ExtrasFixture {
protected:
    game::BonusDinoControll& Runner() { return *Find<game::BonusDinoControll>(); }
    game::BonusPopup& Popup() { return *Find<game::BonusPopup>(); }
    engine::GameObject& Object(const char* name) { return *Named(name); }
    bool Active(const char* name) { return Object(name).ActiveInHierarchy(); }
    glm::vec3 RunnerPosition() { return Runner().GetTransform().Position(); }
    // Where the runner's body shows: the middle of its collider.
    glm::vec3 RunnerBody() { return RunnerPosition() + layout.layout->extras.bonus.colliderCenter; }
    // Time for the whole line from start to end at the layout's speed. This name hides
    // ExtrasFixture::RunSeconds, which advances the scene, so calls to that one have to be
    // qualified in these tests.
    float RunSeconds() const {
        const auto& bonus = layout.layout->extras.bonus;
        return glm::length(bonus.end - bonus.start) / bonus.speed;
    }
};

TEST_F(BonusRunnerTest, AnUntappedRunCrossesTheSceneAndLeavesPayingNothing) {
    game::User::SetBalance(100.0f);
    EXPECT_FALSE(Active(game::ExtrasScene::BonusRunnerName));
    EXPECT_TRUE(Runner().CanStart());
    const glm::vec3 start = RunnerPosition();

    Runner().Activate(10);
    EXPECT_FALSE(Runner().CanStart());
    // The run starts where its line enters the screen, closer to the end than the resting place.
    const glm::vec3 entry = RunnerPosition();
    EXPECT_GT(entry.x, start.x);
    // Measured from the entry point, not from the resting place, because the run skips the part of
    // the line before the screen.
    const float run =
        glm::length(layout.layout->extras.bonus.end - entry) / layout.layout->extras.bonus.speed;
    RunFrames(1);
    EXPECT_TRUE(Active("BonusFinger"));
    EXPECT_GT(RunnerPosition().x, entry.x);
    // Half a second before the arrival the run must still be on. The 0.6 s below then carry it
    // about 0.1 s past the end, enough for it to finish and reset.
    ExtrasFixture::RunSeconds(run - 0.5f);
    EXPECT_FALSE(Runner().CanStart());
    ExtrasFixture::RunSeconds(0.6f);

    EXPECT_TRUE(Runner().CanStart());
    EXPECT_FALSE(Active(game::ExtrasScene::BonusRunnerName));
    EXPECT_FALSE(Active("BonusFinger"));
    EXPECT_EQ(RunnerPosition(), start);
    EXPECT_FALSE(Active(game::ExtrasScene::BonusPopupName));
    EXPECT_EQ(game::User::Balance(), 100.0f);
}

TEST_F(BonusRunnerTest, TheFingerStaysOverTheRunner) {
    Runner().Activate(10);
    // This is half the time of the whole line, though the run starts further along it. The runner
    // is therefore past the line's midpoint, but still has to be short of its end for the finger
    // to be checked.
    ExtrasFixture::RunSeconds(RunSeconds() * 0.5f);
    engine::RectTransform& finger = *Object("BonusFinger").GetComponent<engine::RectTransform>();
    const glm::vec3 screen = engine::Camera::Main(engine.GetScene())->WorldToScreenPoint(RunnerPosition());
    // The finger's pivot is its bottom middle: it stands on the runner's point.
    const engine::UIRect rect = finger.ScreenRect();
    EXPECT_NEAR(rect.x + rect.width * 0.5f, screen.x, 1.0f);
    EXPECT_NEAR(rect.y, screen.y, 1.0f);
}

TEST_F(BonusRunnerTest, ATapOpensThePopUpWithTheRunsValueAndEndsTheRun) {
    Runner().Activate(40);
    // Half way across: in the middle of the screen.
    ExtrasFixture::RunSeconds(RunSeconds() * 0.5f);
    const glm::vec3 start = layout.layout->extras.bonus.start;
    // The press aims at the middle of the collider, not at the runner's own position, so that it
    // lands on the part that can be hit.
    platform.Press(glm::vec2(engine::Camera::Main(engine.GetScene())->WorldToScreenPoint(RunnerBody())));
    RunFrames(1);
    EXPECT_TRUE(Active(game::ExtrasScene::BonusPopupName));
    EXPECT_EQ(Popup().RewardCount(), 40);
    EXPECT_EQ(Named("BonusRewardValueLabel")->GetComponent<engine::Label>()->Text(), "40");
    EXPECT_TRUE(game::InputProvider::isUIShown);
    // Put on its end point in the tap's frame, gone in the next.
    EXPECT_EQ(RunnerPosition(), layout.layout->extras.bonus.end);
    platform.Release();
    RunFrames(1);
    EXPECT_TRUE(Runner().CanStart());
    EXPECT_FALSE(Active(game::ExtrasScene::BonusRunnerName));
    EXPECT_EQ(RunnerPosition(), start);
}

TEST_F(BonusRunnerTest, ABattleEndCutsTheRunShortWithoutAPopUp) {
    Runner().Activate(40);
    ExtrasFixture::RunSeconds(1.0f);
    // Raised by hand, so no battle has to be played; the frame after it lets the run finish its
    // reset.
    game::BattleManager::OnBattleEnd.Invoke();
    RunFrames(1);
    EXPECT_TRUE(Runner().CanStart());
    EXPECT_FALSE(Active(game::ExtrasScene::BonusRunnerName));
    EXPECT_FALSE(Active(game::ExtrasScene::BonusPopupName));
    // An idle runner does not listen: a later battle end changes nothing.
    game::BattleManager::OnBattleEnd.Invoke();
    EXPECT_EQ(RunnerPosition(), layout.layout->extras.bonus.start);
}

TEST_F(BonusRunnerTest, AClaimPaysOnceAndNoThanksPaysNothing) {
    int claims = 0;
    engine::Subscription claimed = game::BonusPopup::RewardClaimed.Subscribe([&claims] { ++claims; });
    game::User::SetBalance(100.0f);
    Popup().Show(25);
    ExtrasFixture::RunSeconds(0.5f);
    TapControl("BonusClaimButton");
    // A second tap while it closes pays nothing more.
    TapControl("BonusClaimButton");
    // 100 + 25 = 125. A second payout would give 150, and the claim count would be 2.
    EXPECT_EQ(game::User::Balance(), 125.0f);
    EXPECT_EQ(claims, 1);
    // The closing tween has to play out before the pop-up is inactive and the UI flag is cleared.
    ExtrasFixture::RunSeconds(layout.layout->extras.bonus.tweenDuration + 0.1f);
    EXPECT_FALSE(Active(game::ExtrasScene::BonusPopupName));
    EXPECT_FALSE(game::InputProvider::isUIShown);

    Popup().Show(25);
    // The no-thanks button appears only after two seconds, so a shorter wait would leave nothing
    // to tap.
    ExtrasFixture::RunSeconds(2.1f);
    TapControl("BonusNoThanksButton");
    ExtrasFixture::RunSeconds(layout.layout->extras.bonus.tweenDuration + 0.1f);
    EXPECT_FALSE(Active(game::ExtrasScene::BonusPopupName));
    EXPECT_EQ(game::User::Balance(), 125.0f);
    EXPECT_EQ(claims, 1);
}

TEST_F(BonusRunnerTest, NoThanksShowsAfterTwoRealSecondsWhateverTheTimeScale) {
    auto* waiter = engine.GetScene().CreateGameObject("Waiter")->AddComponent<TaskWaiter>();
    // With scale 0.25 only about half a second of game time passes in the 2.05 s of a round, and
    // with 0 none at all, so a delay counted in game time would fail here.
    for (float scale : {1.0f, 0.25f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine.GetTime().SetTimeScale(scale);
        waiter->resumed = false;
        // Nothing closes the pop-up between rounds, so the second and third Show reopen it while
        // the button from the round before is still visible.
        game::UITask task = Popup().Show(25);
        waiter->StartRoutine(waiter->Wait(task));
        // Every opening starts without it, also after an earlier one showed it.
        EXPECT_FALSE(Active("BonusNoThanksButton"));
        ExtrasFixture::RunSeconds(1.9f);
        EXPECT_FALSE(Active("BonusNoThanksButton"));
        EXPECT_FALSE(task.IsCompleted());
        // 1.9 + 0.15 = 2.05 s, just past the limit. The button and the task's completion are
        // expected together.
        ExtrasFixture::RunSeconds(0.15f);
        EXPECT_TRUE(Active("BonusNoThanksButton"));
        EXPECT_TRUE(task.IsCompleted());
        // The waiting routine gets one more frame to resume after the task completes.
        RunFrames(1);
        EXPECT_TRUE(waiter->resumed);
    }
    engine.GetTime().SetTimeScale(1.0f);
}

}  // namespace
}  // namespace extras_test
