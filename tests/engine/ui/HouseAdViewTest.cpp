/*
 * Drives the consent dialog, house ads and banner through the presenter, and checks both what the
 * view shows and what the callbacks report. Overlay buttons are looked up by name and tapped at
 * their centre, so the answers arrive through real input. The fixture's presenter serves all but
 * the last test, which builds a second one with its own texts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/HouseAdPresenter.h"
#include "engine/ui/HouseAdView.h"
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

class HouseAdViewTest : public UiTest {
protected:
    // The overlay's own controls, found the way a bot finds them.
    void TapOverlay(const char* name) {
        // Asks for the current event system, because the fixture's own one need not be in charge
        // while the overlay is up. A failed ASSERT leaves just this helper; the calling test
        // carries on.
        EventSystem* current = EventSystem::Current(engine);
        ASSERT_NE(current, nullptr);
        RectTransform* rect = current->FindControl(name);
        ASSERT_NE(rect, nullptr) << name;
        Tap(rect->ScreenRect().Center());
    }

    HouseAdPresenter presenter{engine};
};

TEST_F(HouseAdViewTest, ConsentDialogAnswersOnceAndGivesTheTapsBack) {
    Button& game = MakeButton("GameButton", {});
    // An empty optional does not equal false, so the check below fails if the callback never ran,
    // not only if it ran with true.
    std::optional<bool> answer;
    int answers = 0;
    presenter.ShowConsentDialog([&](bool accepted) {
        answer = accepted;
        ++answers;
    });
    ASSERT_TRUE(presenter.View()->IsConsentShown());
    // The dialog covers the game's controls.
    Tap(game.GetRectTransform().ScreenRect().Center());
    EXPECT_EQ(game.ClickCount(), 0);

    TapOverlay(HouseAdView::ConsentDeclineButtonName);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(presenter.View()->IsConsentShown());
    EXPECT_EQ(EventSystem::Current(engine), events);
    Tap(game.GetRectTransform().ScreenRect().Center());
    EXPECT_EQ(game.ClickCount(), 1);
}

TEST_F(HouseAdViewTest, HouseAdCountsDownInRealTimeAndClosingEarlyIsNotWatched) {
    std::optional<bool> watched;
    engine.GetTime().SetTimeScale(0.0f);  // a paused game does not hold the countdown
    presenter.ShowHouseAd(HouseAdKind::RewardedVideo, 3.0f, [&](bool toEnd) { watched = toEnd; });
    ASSERT_TRUE(presenter.View()->IsAdShown());
    // After 0.5 s there are 2.5 s left, shown as 3 because the count rounds up. Four more steps
    // reach 2.5 s, still short of the end, and the last two pass 3 s.
    Step(1, 0.5f);
    EXPECT_EQ(presenter.View()->SecondsLeft(), 3);
    Step(4, 0.5f);
    EXPECT_FALSE(watched.has_value());
    Step(2, 0.5f);
    EXPECT_EQ(watched, true);
    EXPECT_FALSE(presenter.View()->IsAdShown());

    watched.reset();
    // One second into a five second ad, closing it must report false.
    presenter.ShowHouseAd(HouseAdKind::Interstitial, 5.0f, [&](bool toEnd) { watched = toEnd; });
    Step(2, 0.5f);
    TapOverlay(HouseAdView::CloseButtonName);
    EXPECT_EQ(watched, false);
    EXPECT_FALSE(presenter.View()->IsAdShown());
}

TEST_F(HouseAdViewTest, BannerOutlivesSceneLoads) {
    presenter.SetBannerVisible(true);
    ASSERT_TRUE(presenter.View()->IsBannerShown());
    // The new scene is empty and nobody asks for the banner again, so it has to survive the load
    // by itself.
    LoadScene("Next", [](Scene&) {});
    Step();
    ASSERT_NE(presenter.View(), nullptr);
    EXPECT_TRUE(presenter.View()->IsBannerShown());
    presenter.SetBannerVisible(false);
    EXPECT_FALSE(presenter.View()->IsBannerShown());
}

// The overlay knows no words of its own: it shows the ones it was built with.
TEST_F(HouseAdViewTest, ShowsTheTextsItWasGiven) {
    // The order of the texts matters: banner, question, accept, decline, interstitial title,
    // rewarded title.
    HouseAdPresenter worded{engine, {"banner", "question", "yes", "no", "advert", "video"}};
    auto text = [&](const char* object) {
        return GetScene().Find(object)->GetComponentInChildren<Label>(true)->Text();
    };
    worded.SetBannerVisible(true);
    worded.ShowConsentDialog([](bool) {});
    EXPECT_EQ(text("AdBannerText"), "banner");
    EXPECT_EQ(text("AdConsentText"), "question");
    EXPECT_EQ(text(HouseAdView::ConsentAcceptButtonName), "yes");
    EXPECT_EQ(text(HouseAdView::ConsentDeclineButtonName), "no");
    worded.ShowHouseAd(HouseAdKind::Interstitial, 1.0f, [](bool) {});
    EXPECT_EQ(text("AdTitle"), "advert");
    // The first ad is still up, so its title must be replaced. No frame runs before the check, so
    // the text has to be set within the call.
    worded.ShowHouseAd(HouseAdKind::RewardedVideo, 1.0f, [](bool) {});
    EXPECT_EQ(text("AdTitle"), "video");
}

}  // namespace
}  // namespace engine::testing
