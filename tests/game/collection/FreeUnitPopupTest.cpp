/*
 * Drives a free unit offer in the loaded main scene, from showing it through a tap or a direct
 * claim to the closing animation. A claim runs the offer's callback first; the pop-up turns
 * inactive and the shared UI flag clears only once the closing animation has run. Time moves in
 * steps chosen around the opening lock and the animation length, so the order of waits and taps
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/content/Unit.h"
#include "tests/game/collection/CollectionFixture.h"

namespace collection_test {
namespace {

using game::InputProvider;

class FreeUnitPopupTest : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        LoadMain();
    }

    game::FreeUnitPopup& Popup() { return *Find<game::FreeUnitPopup>(); }
    bool PopupActive() { return Popup().GetGameObject().ActiveSelf(); }
    bool TapClaim() { return TapIfShown(game::CollectionScene::FreeUnitClaimButtonName); }
    // Offers the kind with the callback the battle manager gives: place it on the board.
    void Offer(const char* kind) {
        // The callback keeps plain pointers and runs only at the claim, so the kind and the
        // provider must both outlive the offer.
        const game::Unit* unit = &Kind(kind);
        game::UnitsProvider* provider = &Provider();
        Popup().Show(*unit, [provider, unit] { provider->SetupFreeUnit(*unit); });
    }
    int BoardCount() {
        int count = 0;
        for (int cell = 0; cell < 15; ++cell) {
            count += UnitOn(cell) != nullptr ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FreeUnitPopupTest, ClaimIsDeafWhileOpeningThenPlacesTheUnitBeforeTheCloseAnimation) {
    Offer("STORMER");
    EXPECT_TRUE(InputProvider::isUIShown);
    EXPECT_EQ(Object("FreeUnitImage").GetComponent<engine::Image>()->Sprite(), "STORMER");
    // Stops 0.1 s short of the lock's end; the later 0.2 s step lands 0.1 s past it, so the two
    // taps fall on either side.
    RunSeconds(LockTime - 0.1f);
    TapClaim();
    EXPECT_TRUE(Popup().IsShowing()) << "claimed during the opening lock";
    EXPECT_TRUE(CellsOf("STORMER").empty());
    RunSeconds(0.2f);
    ASSERT_TRUE(TapClaim());
    EXPECT_EQ(CellsOf("STORMER").size(), 1u);
    EXPECT_TRUE(PopupActive()) << "the unit comes first, then the closing animation";
    EXPECT_TRUE(InputProvider::isUIShown);
    RunSeconds(TweenDuration + 0.05f);
    EXPECT_FALSE(PopupActive());
    EXPECT_FALSE(InputProvider::isUIShown);
}

TEST_F(FreeUnitPopupTest, OnlyTheLatestOfferIsClaimedAndOnlyOnce) {
    int first = 0;
    int second = 0;
    Popup().Show(Kind("STORMER"), [&first] { ++first; });
    Popup().Show(Kind("APACHE"), [&second] { ++second; });
    RunSeconds(LockTime + 0.1f);
    ASSERT_TRUE(TapClaim());
    TapClaim();  // a second tap while the pop-up shrinks
    RunSeconds(TweenDuration + 0.05f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(PopupActive());
}

TEST_F(FreeUnitPopupTest, AClaimOnAFullBoardPlacesNothingAndStillCloses) {
    // Fourteen placements give the fifteen units asserted below only because the loaded scene
    // already has one on the board.
    for (int cell = 1; cell < 15; ++cell) {
        Provider().SetupFreeUnit(Kind("APACHE"));
    }
    RunSeconds(1.0f);
    ASSERT_EQ(BoardCount(), 15);
    Offer("TITAN");
    RunSeconds(LockTime + 0.1f);
    ASSERT_TRUE(TapClaim());
    RunSeconds(TweenDuration + 0.05f);
    EXPECT_EQ(BoardCount(), 15);
    EXPECT_FALSE(PopupActive());
    EXPECT_FALSE(InputProvider::isUIShown);
}

TEST_F(FreeUnitPopupTest, AClaimByCodeDuringTheLockLeavesTheUIListening) {
    Offer("STORMER");
    RunFrames(2);
    // Claims without a tap, which the lock would have ignored, so the pop-up closes while the UI
    // is still switched off.
    Popup().Claim();
    RunSeconds(LockTime + 0.2f);
    EXPECT_FALSE(PopupActive());
    EXPECT_TRUE(Events().IsEnabled()) << "the pop-up hid while the UI was switched off";
}

}  // namespace
}  // namespace collection_test
