#include <gtest/gtest.h>

#include <cmath>

#include "game/board/DeletingSell.h"
#include "game/board/InputProvider.h"
#include "game/board/UnitsProvider.h"
#include "game/collection/NewUnitPopup.h"
#include "game/collection/UIControll.h"
#include "game/combat/BattleUnit.h"
#include "game/scene/CollectionScene.h"
#include "game/ui/ToUiFormat.h"
#include "tests/game/ui/LobbyFixture.h"

namespace {

using game::User;

class LobbyWindowTest : public ui_test::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // The first level's balance override would replace the prices each test sets.
        User::SetOverrideComplete(0);
    }
    bool Active(engine::GameObject* object) { return object != nullptr && object->ActiveInHierarchy(); }
    template <class C>
    bool Active(C* component) {
        return component != nullptr && component->GetGameObject().ActiveInHierarchy();
    }
    int Sibling(engine::GameObject* object) { return object->GetTransform().SiblingIndex(); }
    template <class C>
    int Sibling(C* component) {
        return component->GetGameObject().GetTransform().SiblingIndex();
    }
    int Allies() { return static_cast<int>(Battle().GetAlly().size()); }
    game::UnitsProvider& Provider() { return *engine.GetScene().FindObjectOfType<game::UnitsProvider>(); }
    int CountEvents(engine::AnalyticsKind kind, const std::string& placementOrCurrency) {
        int count = 0;
        for (const auto& event : analytics->events) {
            if (event.kind == kind &&
                (event.placement == placementOrCurrency || event.currency == placementOrCurrency)) {
                ++count;
            }
        }
        return count;
    }
};

// A new profile: the first battle from the start button alone, then the melee purchase with the arrow,
// the merge, the start that moves on, and the ranged purchase that ends the tutorial.
TEST_F(LobbyWindowTest, TutorialOnANewProfile) {
    LoadLobby();
    ASSERT_EQ(User::TutorStage(), 0);
    EXPECT_TRUE(game::InputProvider::isUIShown);
    EXPECT_TRUE(Active(ui.tutorBack));
    EXPECT_FALSE(Active(ui.buyMeleeUnitButton));
    EXPECT_FALSE(Active(ui.buyRangeUnitButton));
    EXPECT_TRUE(Active(ui.startBattleButton));
    EXPECT_GT(Sibling(ui.startBattleButton), Sibling(ui.tutorBack));
    ASSERT_EQ(Allies(), 1);  // the starting unit

    TapControl("StartButton");
    EXPECT_TRUE(Battle().IsBattleProcess());
    EXPECT_EQ(User::TutorStage(), 1);
    EXPECT_FALSE(Lobby().GetGameObject().ActiveSelf());
    EXPECT_TRUE(Active(ui.hpBar));

    // The next level: only the melee button, over the backdrop.
    User::SetBalance(User::MeleeCost());
    LoadLobby();
    EXPECT_TRUE(game::InputProvider::isUIShown);
    EXPECT_TRUE(Active(ui.tutorBack));
    EXPECT_TRUE(Active(ui.buyMeleeUnitButton));
    EXPECT_FALSE(Active(ui.buyRangeUnitButton));
    EXPECT_FALSE(Active(ui.startBattleButton));
    EXPECT_GT(Sibling(ui.buyMeleeUnitButton), Sibling(ui.tutorBack));

    TapControl("BuyMeleeButton");
    EXPECT_EQ(User::TutorStage(), 2);
    EXPECT_EQ(Allies(), 2);
    EXPECT_FALSE(Active(ui.tutorBack));
    EXPECT_FALSE(game::InputProvider::isUIShown);
    EXPECT_FALSE(Active(ui.buyMeleeUnitButton));
    EXPECT_FALSE(Active(ui.startBattleButton));
    engine::GameObject* holder = &ui.tutorArrow->GetTransform().Parent()->GetGameObject();
    ASSERT_TRUE(Active(holder));
    // Over the cell at index 2 of the player's grid.
    const glm::vec2 cell = Screen(PlayerGrid().GetSellPositionByIndex(2));
    const glm::vec2 centre = holder->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    EXPECT_NEAR(centre.x, cell.x, 1.0f);
    EXPECT_NEAR(centre.y, cell.y, 1.0f);

    // Fills in 10 s, holds 1.5 s, starts again empty.
    RunSeconds(5.0f);
    EXPECT_NEAR(ui.tutorArrow->FillAmount(), 0.5f, 0.01f);
    RunSeconds(5.1f);
    EXPECT_FLOAT_EQ(ui.tutorArrow->FillAmount(), 1.0f);
    RunSeconds(1.3f);
    EXPECT_FLOAT_EQ(ui.tutorArrow->FillAmount(), 1.0f);
    RunSeconds(0.3f);
    EXPECT_LT(ui.tutorArrow->FillAmount(), 0.05f);

    // The first merge hides the arrow and brings the start button back.
    game::MergedUnit* bought = nullptr;
    int boughtOn = -1;
    for (int number = 0; number < 15 && bought == nullptr; ++number) {
        if (number != 2 && UnitOn(number) != nullptr) {
            bought = UnitOn(number);
            boughtOn = number;
        }
    }
    ASSERT_NE(bought, nullptr);
    DragToCell(boughtOn, 2);
    EXPECT_EQ(Allies(), 1);
    EXPECT_EQ(User::TutorStage(), 3);
    EXPECT_FALSE(Active(holder));
    EXPECT_TRUE(Active(ui.startBattleButton));

    TapControl("StartButton");
    EXPECT_EQ(User::TutorStage(), 4);
    EXPECT_TRUE(Battle().IsBattleProcess());

    // The level after: only the ranged button over the backdrop; tapping it ends the tutorial.
    User::SetBalance(User::RangeCost());
    LoadLobby();
    EXPECT_TRUE(Active(ui.tutorBack));
    EXPECT_TRUE(Active(ui.buyRangeUnitButton));
    EXPECT_FALSE(Active(ui.buyMeleeUnitButton));
    EXPECT_FALSE(Active(ui.startBattleButton));
    EXPECT_GT(Sibling(ui.buyRangeUnitButton), Sibling(ui.tutorBack));
    TapControl("BuyRangeButton");
    EXPECT_EQ(User::TutorStage(), -1);
    EXPECT_FALSE(Active(ui.tutorBack));
    EXPECT_TRUE(Active(ui.startBattleButton));
    RunSeconds(0.9f);
    EXPECT_TRUE(Active(ui.buyMeleeUnitButton));
    EXPECT_TRUE(Active(ui.buyRangeUnitButton));
}

TEST_F(LobbyWindowTest, StageOneMeleeTapMovesOnEvenWhenItAsksForAVideo) {
    User::SetTutorStage(1);
    User::SetBalance(0.0f);
    LoadLobby();
    TapControl("BuyMeleeButton");
    EXPECT_EQ(User::TutorStage(), 2);
    EXPECT_EQ(ads->rewardedShown, 1);
}

TEST_F(LobbyWindowTest, BalanceAgainstCostPicksTheLookAndThePurchase) {
    User::SetTutorStage(-1);
    User::SetMeleeCost(50.0f);
    User::SetRangeCost(80.0f);
    User::SetBalance(50.0f);
    LoadLobby();
    EXPECT_TRUE(Active(ui.defaultMeleeGroup));
    EXPECT_FALSE(Active(ui.freeMeleeGroup));
    EXPECT_FALSE(Active(ui.defaultRangeGroup));
    EXPECT_TRUE(Active(ui.freeRangeGroup));
    EXPECT_EQ(ui.meleeUnitCostLabel->Text(), "50");
    EXPECT_EQ(ui.rangeUnitCostLabel->Text(), "80");

    // Exactly the cost: bought for it; only the melee line's cost grows.
    const int before = Allies();
    TapControl("BuyMeleeButton");
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_FLOAT_EQ(User::Balance(), 0.0f);
    const float multiplier = content.content->Levels().levels[0].meleeUnitCostMultiplier;
    EXPECT_FLOAT_EQ(User::MeleeCost(), 50.0f * multiplier);
    EXPECT_FLOAT_EQ(User::RangeCost(), 80.0f);
    EXPECT_EQ(ui.meleeUnitCostLabel->Text(), game::ToUiFormat(50.0f * multiplier));
    EXPECT_EQ(CountEvents(engine::AnalyticsKind::Resource, "MeleeUnit"), 1);
    EXPECT_FALSE(Active(ui.defaultMeleeGroup));
    EXPECT_TRUE(Active(ui.freeMeleeGroup));
}

// One coin short: the free look asks for a video; a watched one gives the unit at no cost and leaves
// both prices; a failed one gives nothing.
TEST_F(LobbyWindowTest, FreeForAVideoPurchase) {
    User::SetTutorStage(-1);
    User::SetRangeCost(10.0f);
    User::SetMeleeCost(10.0f);
    User::SetBalance(9.0f);
    LoadLobby();
    EXPECT_TRUE(Active(ui.freeRangeGroup));
    const int before = Allies();

    TapControl("BuyRangeButton");
    EXPECT_EQ(ads->rewardedShown, 1);
    EXPECT_EQ(Allies(), before);
    ads->CompleteRewarded();
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_TRUE(Battle().GetAlly().back()->data->isRange);
    EXPECT_FLOAT_EQ(User::Balance(), 9.0f);
    EXPECT_FLOAT_EQ(User::RangeCost(), 10.0f);
    EXPECT_FLOAT_EQ(User::MeleeCost(), 10.0f);
    ASSERT_FALSE(analytics->events.empty());
    const engine::AnalyticsEvent& shown = analytics->events.back();
    EXPECT_EQ(shown.kind, engine::AnalyticsKind::Ad);
    EXPECT_EQ(shown.action, engine::AdAction::Show);
    EXPECT_EQ(shown.adType, engine::AdType::RewardedVideo);
    EXPECT_EQ(shown.placement, "RangeUnit");
    EXPECT_EQ(CountEvents(engine::AnalyticsKind::Resource, "RangeUnit"), 0);

    RunFrames(100);  // the unit lands before the next tap counts
    TapControl("BuyMeleeButton");
    ads->FailRewarded("no fill");
    EXPECT_EQ(Allies(), before + 1);
    EXPECT_EQ(analytics->events.back().action, engine::AdAction::FailedShow);
    EXPECT_EQ(analytics->events.back().placement, "MeleeUnit");

    // Nothing ready: the failure at once.
    ads->rewardedReady = false;
    TapControl("BuyMeleeButton");
    EXPECT_EQ(analytics->events.back().action, engine::AdAction::FailedShow);
    EXPECT_EQ(Allies(), before + 1);
}

TEST_F(LobbyWindowTest, AFlyingUnitBlocksBuyAndStartTaps) {
    User::SetTutorStage(-1);
    User::SetBalance(1000.0f);
    LoadLobby();
    const int before = Allies();
    // Dropped over another cell, the starting unit flies there.
    game::MergedUnit* unit = UnitOn(2);
    ASSERT_NE(unit, nullptr);
    const glm::vec3 target = PlayerGrid().GetSellByNumber(7)->GetTransform().Position();
    HoldOver(*unit, target);
    platform.Release();
    RunFrames(1);
    ASSERT_TRUE(Lobby().BlockInput());
    TapControl("BuyMeleeButton");
    TapControl("StartButton");
    EXPECT_EQ(Allies(), before);
    EXPECT_FALSE(Battle().IsBattleProcess());
}

// A sale shrinks the unit for a moment and a new kind's reveal waits a moment before its card: a start
// tapped meanwhile would send the sold unit into the battle, or open the card over it.
TEST_F(LobbyWindowTest, TheStartButtonWaitsForASaleAndForANewKindsReveal) {
    User::SetTutorStage(-1);
    store.SetInt("First", 1);
    store.SetInt("Lenght", 15);
    for (int i = 0; i < 15; ++i) {
        // Two second-stage units that merge into a new kind, and a full board of the last stage.
        const char* kind = i < 2 ? "STORMER" : "TITAN";
        store.SetString("User" + std::to_string(i),
                        R"({"sell":)" + std::to_string(i) + R"(,"name":")" + kind + "\"}");
    }
    LoadLobby();
    auto* popup = engine.GetScene().FindObjectOfType<game::NewUnitPopup>(true);

    game::MergedUnit* merged = UnitOn(1);  // the dropped unit takes the next stage
    const glm::vec3 target = PlayerGrid().GetSellByNumber(0)->GetTransform().Position();
    HoldOver(*merged, target);
    platform.Release();
    // The merge opens TITAN; its card follows a moment later.
    ASSERT_TRUE(runner.RunUntil([&] { return merged->data->name == "TITAN"; }, 120));
    TapControl("StartButton");
    EXPECT_FALSE(Battle().IsBattleProcess());
    RunSeconds(game::UIControll::RevealDelay);
    ASSERT_TRUE(popup->IsShowing());
    RunSeconds(1.0f);
    TapControl(game::CollectionScene::NewUnitCloseButtonName);
    RunSeconds(1.0f);
    ASSERT_FALSE(game::InputProvider::isUIShown);

    // Full again with nothing to merge: the removal cell shows, and a unit dropped on it is sold.
    Provider().BuyUnit(game::AttackType::Melee, 0.0f, true, 1);
    game::MergedUnit* sold = UnitOn(5);
    auto* removal = engine.GetScene().FindObjectOfType<game::DeletingSell>(true);
    ASSERT_TRUE(removal->GetGameObject().ActiveInHierarchy());
    const glm::vec3 over = removal->GetTransform().Position();
    HoldOver(*sold, over);
    platform.Release();
    RunFrames(1);
    ASSERT_TRUE(sold->IsRemoving());
    TapControl("StartButton");
    EXPECT_FALSE(Battle().IsBattleProcess());
    RunSeconds(0.5f);
    ASSERT_FALSE(sold->GetGameObject().ActiveSelf());
    TapControl("StartButton");
    ASSERT_TRUE(Battle().IsBattleProcess());
    for (const auto& ally : Battle().GetAlly()) {
        EXPECT_NE(ally.Get(), sold);
    }
}

TEST_F(LobbyWindowTest, ARefusedStartLeavesTheTutorialWhereItIs) {
    User::SetTutorStage(3);
    LoadLobby();
    HoldOver(*UnitOn(2), PlayerGrid().GetSellByNumber(7)->GetTransform().Position());
    platform.Release();
    RunFrames(1);
    ASSERT_TRUE(Lobby().BlockInput());
    TapControl("StartButton");
    EXPECT_FALSE(Battle().IsBattleProcess());
    EXPECT_EQ(User::TutorStage(), 3);
    RunSeconds(1.5f);
    TapControl("StartButton");
    EXPECT_TRUE(Battle().IsBattleProcess());
    EXPECT_EQ(User::TutorStage(), 4);
}

TEST_F(LobbyWindowTest, FillingTheLastCellHidesBothBuyButtonsAtOnce) {
    User::SetTutorStage(-1);
    User::SetMeleeCost(1.0f);
    User::SetBalance(1.0e9f);
    LoadLobby();
    while (PlayerGrid().GetFreeSell() != nullptr) {
        ASSERT_TRUE(Active(ui.buyMeleeUnitButton));
        TapControl("BuyMeleeButton");
        RunFrames(100);
    }
    EXPECT_FALSE(Active(ui.buyMeleeUnitButton));
    EXPECT_FALSE(Active(ui.buyRangeUnitButton));
}

}  // namespace
