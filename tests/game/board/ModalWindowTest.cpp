/*
 * Checks how windows share one lock on the board and how each gives back just what it took. A
 * window opens through its modal helper, plays its closing animation with PlayHide, and is hidden
 * by a separate call to Closed, which the tests make themselves. The lock state is shared between
 * windows, while the animation belongs to one window.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITween.h"
#include "game/board/ModalWindow.h"
#include "tests/support/EngineFixture.h"

namespace game {
namespace {

// Two closed windows with a half-second linear animation each (30 frames).
class ModalWindowTest : public test_support::EngineFixture {
protected:
    struct Window {
        engine::GameObject* object = nullptr;
        engine::UITween* tween = nullptr;
        ModalWindow modal;
    };

    void SetUp() override {
        for (Window* window : {&first, &second}) {
            window->object = GetScene().CreateGameObject("Window");
            window->tween = window->object->AddComponent<engine::UITween>();
            window->tween->SetDuration(0.5f);
            window->tween->SetShowEase(engine::Ease::Linear);
            window->tween->SetHideEase(engine::Ease::Linear);
            window->modal.SetTween(window->tween);
            // The windows are hidden after their tweens are set up, so Open has to activate the
            // object as well as play its animation.
            window->object->SetActive(false);
        }
    }
    float ScaleX(const Window& window) const { return window.object->GetTransform().LocalScale().x; }

    Window first;
    Window second;
};

TEST_F(ModalWindowTest, TheBoardStaysLockedUntilTheLastOpenWindowHasClosed) {
    first.modal.Open(*first.object);
    second.modal.Open(*second.object);
    EXPECT_TRUE(first.object->ActiveSelf());
    EXPECT_TRUE(first.tween->IsOpened());
    EXPECT_TRUE(UILock::AnyHeld());

    // PlayHide returns the length of the animation, which tells the caller how long to wait before
    // Closed. The test calls Closed at once.
    EXPECT_EQ(0.5f, first.modal.PlayHide());
    EXPECT_FALSE(first.tween->IsOpened());
    EXPECT_TRUE(first.object->ActiveSelf());  // hidden only once its animation has run
    first.modal.Closed(*first.object);
    EXPECT_FALSE(first.object->ActiveSelf());
    EXPECT_TRUE(UILock::AnyHeld());

    second.modal.ReleaseLock();  // a window may let the board go and stay up
    EXPECT_TRUE(second.object->ActiveSelf());
    EXPECT_FALSE(UILock::AnyHeld());
}

TEST_F(ModalWindowTest, OpeningAnOpenWindowKeepsItsAnimationRunningAndClosingAClosedOneKeepsItClosed) {
    first.modal.Open(*first.object);
    Step(15);
    EXPECT_NEAR(0.5f, ScaleX(first), 1e-4f);
    first.modal.Open(*first.object);
    Step();
    // A restart from 0.5 over 30 frames would give 0.5 + 0.5 / 30 = 0.517 here, while the running
    // animation gives 0.533.
    EXPECT_NEAR(16.0f / 30.0f, ScaleX(first), 1e-4f);  // not restarted over a full duration
    Step(14);
    EXPECT_EQ(1.0f, ScaleX(first));

    EXPECT_EQ(0.5f, second.modal.PlayHide());
    EXPECT_FALSE(second.tween->IsOpened());
    Step();
    EXPECT_EQ(0.0f, ScaleX(second));
}

TEST_F(ModalWindowTest, TapsComeBackOnlyWhereTheWindowTurnedThemOff) {
    auto* events = GetScene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    first.modal.LockTaps(events);
    EXPECT_FALSE(events->IsEnabled());
    first.modal.UnlockTaps();
    EXPECT_TRUE(events->IsEnabled());

    events->SetEnabled(false);  // turned off by someone else
    // The first window has already given its taps back, so a second unlock must leave the other
    // party's setting alone.
    first.modal.UnlockTaps();
    // With no event system there is nothing to turn off, and the unlock after it must do nothing.
    second.modal.LockTaps(nullptr);
    second.modal.UnlockTaps();
    EXPECT_FALSE(events->IsEnabled());
}

}  // namespace
}  // namespace game
