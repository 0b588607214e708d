/*
 * Checks how a newly gained kind is shown on a card and how that card is closed. Adding a kind to
 * the collection filters out some kinds and waits a moment before the reveal, whereas calling the
 * UI controller directly shows the given kind at once. Both paths lead to the same pop-up, which
 * ignores taps while opening, runs its callback as closing starts and turns inactive after the
 * shrink. The UI flag is shared with other windows, so it clears only when nobody holds it.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/UILock.h"
#include "game/collection/NewUnitPopup.h"
#include "game/collection/UIControll.h"
#include "game/content/Unit.h"
#include "tests/game/collection/CollectionFixture.h"

namespace collection_test {
namespace {

using game::InputProvider;
using game::User;

class UnitRevealTest : public CollectionFixture {
protected:
    void SetUp() override {
        CollectionFixture::SetUp();
        LoadMain();
    }

    game::NewUnitPopup& Popup() { return *Find<game::NewUnitPopup>(); }
    bool PopupActive() { return Popup().GetGameObject().ActiveSelf(); }
    std::string Text(const char* name) { return Object(name).GetComponent<engine::Label>()->Text(); }
    std::string Sprite(const char* name) { return Object(name).GetComponent<engine::Image>()->Sprite(); }
    // The backdrop behind the card closes it too: tap beside the card, near the screen's corner.
    bool TapBeside() {
        engine::RectTransform* rect = Events().FindControl(game::CollectionScene::NewUnitBackButtonName);
        if (rect == nullptr) {
            return false;
        }
        // A point 20 units in from the minimum corner misses the card, which covers the middle of
        // the backdrop.
        Tap(rect->ScreenRect().Min() + glm::vec2(20.0f, 20.0f));
        return true;
    }
    bool TapButton(const char* name) {
        // Converting to std::string compares the text; comparing the two char pointers would only
        // compare addresses.
        return name == std::string(game::CollectionScene::NewUnitBackButtonName) ? TapBeside()
                                                                                 : TapIfShown(name);
    }
};

TEST_F(UnitRevealTest, OnlyKindsPastTheSecondStageOfTheStartingLinesAreRevealed) {
    struct Case {
        const char* kind;
        bool revealed;
    };
    // TITAN has to come last: nothing closes the pop-up between cases, so a later kind that
    // expects false would find it still open.
    const Case cases[] = {
        {"VRAPTOR", false}, {"STORMER", false}, {"BLACKHAWK", false}, {"APACHE", false}, {"TITAN", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        User::TryAddCollection(Kind(c.kind));
        RunSeconds(1.0f);
        EXPECT_EQ(PopupActive(), c.revealed);
    }
}

TEST_F(UnitRevealTest, AThirdStageMergeIsRevealedWithItsCard) {
    // SetUp has already loaded the scene, so this saved board of two STORMER units, on cells 2 and
    // 4, takes effect only through the second LoadMain.
    store.SetInt("First", 1);
    store.SetInt("Lenght", 2);
    store.SetString("User0", R"({"sell":2,"name":"STORMER"})");
    store.SetString("User1", R"({"sell":4,"name":"STORMER"})");
    LoadMain();
    ASSERT_FALSE(PopupActive());
    DragToCell(4, 2);
    EXPECT_EQ(CellsOf("TITAN"), std::vector<int>{2});
    ASSERT_NE(Popup().ShownUnit(), nullptr) << "the merge never revealed the new kind";
    EXPECT_EQ(Text("NewUnitTitle"), "TITAN");
    EXPECT_EQ(Text("NewUnitDamage"), "30");
    EXPECT_EQ(Text("NewUnitHealth"), "300");
    EXPECT_EQ(Sprite("NewUnitImage"), "TITAN");
    EXPECT_EQ(Sprite("NewUnitBackIcon"), "flag_USA");
    EXPECT_TRUE(InputProvider::isUIShown);
}

TEST_F(UnitRevealTest, TheRevealWaitsAQuarterSecondOfGameTime) {
    User::TryAddCollection(Kind("TITAN"));
    // The two steps bracket the 0.25 s wait: still hidden at 0.2 s, shown at 0.3 s.
    RunSeconds(0.2f);
    EXPECT_FALSE(PopupActive());
    RunSeconds(0.1f);
    EXPECT_TRUE(PopupActive());
    EXPECT_EQ(Popup().ShownUnit(), &Kind("TITAN"));
}

TEST_F(UnitRevealTest, TheButtonsAreDeafWhileThePopupOpensAndCloseItAfterwards) {
    for (const char* button :
         {game::CollectionScene::NewUnitCloseButtonName, game::CollectionScene::NewUnitBackButtonName}) {
        SCOPED_TRACE(button);
        Find<game::UIControll>()->ShowNewUnitCallback(Kind("TITAN"), nullptr);
        RunSeconds(LockTime - 0.1f);
        EXPECT_FALSE(Events().IsEnabled());
        TapButton(button);
        // Long enough for a wrongly accepted tap to finish its closing animation, which would show
        // as an inactive pop-up; it also carries time past the lock.
        RunSeconds(TweenDuration + 0.1f);
        EXPECT_TRUE(PopupActive()) << "a tap during the opening lock closed the pop-up";
        EXPECT_TRUE(Events().IsEnabled());
        ASSERT_TRUE(TapButton(button));
        EXPECT_FALSE(Popup().IsShowing());
        RunSeconds(TweenDuration + 0.05f);
        EXPECT_FALSE(PopupActive());
        EXPECT_FALSE(InputProvider::isUIShown);
    }
}

TEST_F(UnitRevealTest, ClosingKeepsTheBoardLockedWhileAnotherWindowIsOpen) {
    Find<game::UIControll>()->ShowNewUnitCallback(Kind("TITAN"), nullptr);
    RunSeconds(LockTime + 0.1f);
    game::UILock other;  // another window, opened over the card
    // The card and this lock now both hold the UI, so the flag must survive the card's close and
    // drop at the second release.
    other.Hold();
    ASSERT_TRUE(TapControl(game::CollectionScene::NewUnitCloseButtonName));
    RunSeconds(TweenDuration + 0.05f);
    EXPECT_FALSE(PopupActive());
    EXPECT_TRUE(InputProvider::isUIShown);
    other.Release();
    EXPECT_FALSE(InputProvider::isUIShown);
}

TEST_F(UnitRevealTest, TheCallbackRunsWhenClosingStartsAndShowsUnfilteredKindsAtOnce) {
    int closed = 0;
    // VRAPTOR is filtered out when added to the collection, so showing it here proves that this
    // call skips the filter.
    Find<game::UIControll>()->ShowNewUnitCallback(Kind("VRAPTOR"), [&closed] { ++closed; });
    EXPECT_TRUE(PopupActive()) << "shown at once, starting kind or not";
    EXPECT_EQ(Popup().ShownUnit(), &Kind("VRAPTOR"));
    RunSeconds(LockTime + 0.1f);
    ASSERT_TRUE(TapControl(game::CollectionScene::NewUnitCloseButtonName));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(PopupActive()) << "the callback comes before the closing animation";
    // A double tap while it shrinks is one close.
    TapIfShown(game::CollectionScene::NewUnitCloseButtonName);
    RunSeconds(TweenDuration + 0.05f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(PopupActive());
}

TEST_F(UnitRevealTest, ASecondRevealWhileOneShowsKeepsThePopupOpen) {
    Find<game::UIControll>()->ShowNewUnitCallback(Kind("TITAN"), nullptr);
    // The second reveal arrives 0.1 s into the first; the wait after it would expose a leftover of
    // the first that closes the card.
    RunSeconds(0.1f);
    Find<game::UIControll>()->ShowNewUnitCallback(Kind("APACHE"), nullptr);
    RunSeconds(LockTime + 0.1f);
    EXPECT_TRUE(Object(game::CollectionScene::NewUnitPopupName)
                    .GetComponentInChildren<engine::UITween>()
                    ->IsOpened());
    EXPECT_EQ(Text("NewUnitTitle"), "APACHE");
    EXPECT_NE(Events().FindControl(game::CollectionScene::NewUnitCloseButtonName), nullptr);
}

TEST_F(UnitRevealTest, DamageShowsFractionsAndWholeNumbersAsTheyAre) {
    // These values are exact in binary floating point, so the expected text depends on formatting
    // alone and not on rounding.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12.5"}, {40.0f, "40"}, {0.25f, "0.25"}, {1500.0f, "1500"}};
    for (const auto& [damage, expected] : cases) {
        // Works on a copy, so the shared TITAN data keeps its own damage.
        game::Unit unit = Kind("TITAN");
        unit.damage = damage;
        Popup().Show(unit);
        EXPECT_EQ(Text("NewUnitDamage"), expected);
    }
}

}  // namespace
}  // namespace collection_test
