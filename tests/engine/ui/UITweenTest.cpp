/*
 * Checks the open and close animation of a window by stepping frames and reading the scale or
 * alpha it has reached. The fixture gives the tests one centred window with a half-second tween.
 * Exact comparisons at the ends show that an animation lands on its final value, not merely near
 * it.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITween.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class UITweenTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up comes first because Element parents the window to the canvas made there.
        UiTest::SetUp();
        window = &Element("Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 600}});
        image = window->AddComponent<Image>();
        tween = window->AddComponent<UITween>();
        tween->SetDuration(0.5f);  // 30 frames
    }
    float ScaleX() const { return window->GetTransform().LocalScale().x; }

    GameObject* window = nullptr;
    Image* image = nullptr;
    UITween* tween = nullptr;
};

TEST_F(UITweenTest, TogglesBetweenClosedAndOpenedOverItsDuration) {
    EXPECT_FALSE(tween->IsOpened());
    EXPECT_EQ(0.0f, ScaleX());  // a closed window starts shrunk away and takes no taps
    EXPECT_EQ(nullptr, events->RaycastTopmost({540, 960}));

    tween->Toggle();
    EXPECT_TRUE(tween->IsOpened());  // at once, before the animation ends
    Step(29);
    EXPECT_TRUE(tween->IsPlaying());
    Step();
    EXPECT_EQ(1.0f, ScaleX());
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(window, events->RaycastTopmost({540, 960}));

    tween->Toggle();
    EXPECT_FALSE(tween->IsOpened());
    Step(30);
    EXPECT_EQ(0.0f, ScaleX());
}

TEST_F(UITweenTest, AReversalStartsFromWhereTheAnimationIs) {
    tween->SetShowEase(Ease::Linear);
    tween->SetHideEase(Ease::Linear);
    tween->Show();
    Step(15);
    EXPECT_NEAR(0.5f, ScaleX(), 1e-4f);
    // Hiding starts from 0.5 and still takes 30 frames, so a frame covers 0.5 / 30 rather than 1 /
    // 30.
    tween->Hide();
    Step();
    EXPECT_NEAR(0.5f - 0.5f / 30.0f, ScaleX(), 1e-4f);  // the rest of the way down, in the full duration
    Step(29);
    EXPECT_EQ(0.0f, ScaleX());
}

TEST_F(UITweenTest, RunsOnGameTimeUnlessToldOtherwise) {
    // With game time stopped, sixty frames add nothing to the animation.
    engine.GetTime().SetTimeScale(0.0f);
    tween->Show();
    Step(60);
    EXPECT_EQ(0.0f, ScaleX());

    tween->SetUsesRealTime(true);
    tween->Show();
    Step(30);
    EXPECT_EQ(1.0f, ScaleX());
}

TEST_F(UITweenTest, FadeDrivesTheCanvasGroupAndAZeroDurationSnaps) {
    UITween* fade = Element("Fade", {}).AddComponent<UITween>();
    fade->SetMode(UITween::Mode::Fade);
    fade->SetStartsOpened(true);
    fade->Snap(true);
    // The image shares the object with the tween, so its drawn alpha shows the group's fade.
    Image* dim = fade->GetGameObject().AddComponent<Image>();
    EXPECT_EQ(1.0f, dim->DrawColor().a);

    fade->SetDuration(0.25f);
    fade->Toggle();
    Step(15);
    EXPECT_EQ(0.0f, fade->GetComponent<CanvasGroup>()->Alpha());
    EXPECT_EQ(0.0f, dim->DrawColor().a);

    // No Step follows, so Show itself has to apply the opened scale.
    tween->SetDuration(0.0f);
    tween->Show();
    EXPECT_EQ(1.0f, ScaleX());
}

}  // namespace
}  // namespace engine::testing
