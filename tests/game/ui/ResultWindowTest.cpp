#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdk/FakeAds.h"
#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/board/InputProvider.h"
#include "game/content/ContentLoader.h"
#include "game/profile/User.h"
#include "game/scene/GameScenes.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/AdsManager.h"
#include "game/ui/ToUiFormat.h"
#include "game/ui/UIBalance.h"
#include "game/ui/UILevel.h"
#include "game/ui/UIRvWheel.h"
#include "game/ui/WinWindow.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using game::User;

// The real scene "Main" with its windows; the result window is opened straight away with a callback
// that records what the player leaves with.
class ResultWindowTest : public test_support::HeadlessFixture {
protected:
    void SetUp() override {
        content = game::LoadContent(std::string(MF_SOURCE_DIR) + "/tests/fixtures/content-small");
        ASSERT_TRUE(content.Ok()) << content.error;
        layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layout.Ok()) << layout.error;
        User::SetStore(&store);
        // Past the introductory tutorial, whose overlay keeps the board locked on its own.
        User::SetTutorStage(-1);
        auto fakeAds = std::make_unique<engine::FakeAds>();
        fakeAds->answerConsentAtOnce = true;
        ads = fakeAds.get();
        engine.AddService<engine::IAds>(std::move(fakeAds));
        auto fakeAnalytics = std::make_unique<engine::FakeAnalytics>();
        analytics = fakeAnalytics.get();
        engine.AddService<engine::IAnalytics>(std::move(fakeAnalytics));
        engine::GameObject* adsObject = engine.GetScene().CreateGameObject("AdsManager");
        adsObject->AddComponent<game::AdsManager>();
        game::GameScenes::Register(engine, *content.content, *layout.layout, false);
        engine.GetSceneManager().LoadScene(game::MainScene::Name);
        RunFrames(2);
        window = engine.GetScene().FindObjectOfType<game::WinWindow>(true);
        ASSERT_NE(window, nullptr);
        wheel = engine.GetScene().FindObjectOfType<game::UIRvWheel>(true);
        ASSERT_NE(wheel, nullptr);
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        User::SetStore(nullptr);
    }

    void Show(bool win, float reward) {
        window->Show(win, reward, [this](float extra) { extras.push_back(extra); });
    }
    engine::Label& LabelOf(const char* object) {
        return *engine.GetScene().Find(object)->GetComponentInChildren<engine::Label>();
    }
    // The label on a child of that name of the object.
    engine::Label& LabelOf(const char* object, const char* child) {
        for (engine::Transform* part : engine.GetScene().Find(object)->GetTransform().Children()) {
            if (part->GetGameObject().Name() == child) {
                return *part->GetGameObject().GetComponent<engine::Label>();
            }
        }
        ADD_FAILURE() << object << " has no " << child;
        return LabelOf(object);
    }
    const engine::AnalyticsEvent* Last(engine::AnalyticsKind kind) {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it) {
            if (it->kind == kind) {
                return &*it;
            }
        }
        return nullptr;
    }

    game::ContentLoadResult content;
    game::MainSceneLayoutResult layout;
    engine::MemoryPreferenceStore store;
    engine::FakeAds* ads = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
    game::WinWindow* window = nullptr;
    game::UIRvWheel* wheel = nullptr;
    std::vector<float> extras;
};

TEST_F(ResultWindowTest, WinAndLossShowTheirTitleAndTheSameWheel) {
    struct Case {
        bool win;
        const char* header;
    };
    for (const Case& c : {Case{true, "VICTORY!"}, Case{false, "DEFEATED!"}}) {
        Show(c.win, 1500.0f);
        RunFrames(1);
        EXPECT_EQ(LabelOf("HeaderText").Text(), c.header);
        EXPECT_EQ(engine.GetScene().Find("WinFx") != nullptr, c.win);
        EXPECT_EQ(LabelOf("PopupReward").Text(), "1.5K");
        EXPECT_TRUE(game::InputProvider::isUIShown);
        EXPECT_EQ(engine.GetScene().Find("WinPanel")->GetComponent<engine::Image>()->Sprite(),
                  c.win ? "winBack" : "looseBack");
    }
}

// The highlight steps once per ceil(delay / frame) frames, in order, wrapping; the claim label follows
// it every frame while the popup label keeps the earned coins.
TEST_F(ResultWindowTest, WheelCyclesAndTheClaimLabelFollowsIt) {
    ASSERT_GE(wheel->Segments().size(), 2u);
    wheel->changeDelay = 0.1f;
    platform.SetFrameStep(0.04f);
    Show(true, 100.0f);
    EXPECT_EQ(wheel->selectedIndex, 0);
    const int count = static_cast<int>(wheel->Segments().size());
    std::vector<int> seen;
    for (int frame = 0; frame < 3 * count + 4; ++frame) {
        RunFrames(1);
        seen.push_back(wheel->selectedIndex);
        const float multiplier = wheel->CurrentMultiplier();
        // The button says what it pays: the multiple and the coins.
        EXPECT_EQ(LabelOf("ClaimButton", "Reward").Text(), game::ToUiFormat(100.0f * multiplier));
        EXPECT_EQ(LabelOf("ClaimButton", "Caption").Text(),
                  "CLAIM " + game::UIRvWheel::MultiplierText(multiplier));
        EXPECT_EQ(LabelOf("PopupReward").Text(), "100");
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(wheel->Segments()[static_cast<size_t>(i)].selectRoot->ActiveSelf(),
                      i == wheel->selectedIndex);
        }
    }
    // The first step comes on the fourth frame (0.12 s), then every three frames.
    EXPECT_EQ(seen[2], 0);
    EXPECT_EQ(seen[3], 1);
    EXPECT_EQ(seen[5], 1);
    EXPECT_EQ(seen[6], 2 % count);
    EXPECT_EQ(seen[3 + 3 * count], 1);  // wrapped past the last segment back to the first
}

TEST_F(ResultWindowTest, NoThanksShowsAfterTwoSecondsAndEndsTheLevelWithNothingExtra) {
    User::SetAnalyticsLooseCounter(2);
    Show(true, 40.0f);
    RunFrames(static_cast<int>(1.9f * 60.0f));
    EXPECT_EQ(Control("NoThanksButton"), nullptr);
    RunFrames(12);
    ASSERT_NE(Control("NoThanksButton"), nullptr);
    TapControl("NoThanksButton");
    ASSERT_EQ(extras, std::vector<float>{0.0f});
    EXPECT_FALSE(game::InputProvider::isUIShown);
    const engine::AnalyticsEvent* progression = Last(engine::AnalyticsKind::Progression);
    ASSERT_NE(progression, nullptr);
    EXPECT_EQ(progression->status, engine::ProgressionStatus::Complete);
    EXPECT_EQ(progression->name, "Level 1");
    EXPECT_EQ(progression->score, 2);
    EXPECT_EQ(User::AnalyticsLooseCounter(), 0);
    EXPECT_EQ(Last(engine::AnalyticsKind::Ad)->placement, "LevelEnd");
    EXPECT_EQ(Last(engine::AnalyticsKind::Ad)->adType, engine::AdType::Interstitial);
}

// R x M in total: the video pays R x M - R with the multiplier highlighted when the reward arrives;
// a failed video pays nothing. A loss keeps its loss counter.
TEST_F(ResultWindowTest, ClaimPaysTheWheelsExtra) {
    struct Case {
        float reward;
        bool completes;
    };
    for (const Case& c : {Case{100.0f, true}, Case{0.0f, true}, Case{100.0f, false}}) {
        extras.clear();
        User::SetAnalyticsLooseCounter(3);
        Show(false, c.reward);
        RunFrames(7);
        TapControl("ClaimButton");
        ASSERT_TRUE(extras.empty());
        RunFrames(5);  // the wheel goes on while the video plays
        const float multiplier = wheel->CurrentMultiplier();
        if (c.completes) {
            ads->CompleteRewarded();
        } else {
            ads->FailRewarded("closed early");
        }
        ASSERT_EQ(extras.size(), 1u);
        EXPECT_FLOAT_EQ(extras[0], c.completes ? c.reward * multiplier - c.reward : 0.0f);
        EXPECT_EQ(Last(engine::AnalyticsKind::Progression)->status, engine::ProgressionStatus::Fail);
        EXPECT_EQ(Last(engine::AnalyticsKind::Progression)->score, 3);
        EXPECT_EQ(User::AnalyticsLooseCounter(), 3);
        EXPECT_EQ(Last(engine::AnalyticsKind::Ad)->placement, "FinishScreenWheel");
        EXPECT_EQ(Last(engine::AnalyticsKind::Ad)->action,
                  c.completes ? engine::AdAction::Show : engine::AdAction::FailedShow);
        // A late second outcome does not end the level twice.
        ads->CompleteRewarded();
        EXPECT_EQ(extras.size(), 1u);
    }
}

TEST_F(ResultWindowTest, HudLabels) {
    User::SetBalance(1500.0f);
    EXPECT_EQ(LabelOf("UIBalance").Text(), "1.5K");
    EXPECT_EQ(LabelOf("UILevel").Text(), "LEVEL 1");
}

}  // namespace
