/*
 * Works the cheat menu as a player would, by tapping controls and typing into fields, then checks
 * the profile and the boards. The panel opens only after enough quick taps on a hidden control, so
 * most tests call OpenPanel first. From there the gold field sets the balance, the add buttons
 * open a unit selector for one side, and the clear button empties the boards. Tap count and time
 * window come from the layout, so the tests follow changes to it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/InputField.h"
#include "game/board/UnitsProvider.h"
#include "game/combat/BattleUnit.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/ExtrasScene.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/ToUiFormat.h"
#include "tests/game/ui/ExtrasFixture.h"

namespace extras_test {
namespace {

class CheatMenuTest : public ExtrasFixture {
protected:
    game::BattleManager& Battle() { return *Find<game::BattleManager>(); }
    engine::GameObject& Panel() { return *Named(game::ExtrasScene::CheatMenuName); }

    // The hidden corner control, tapped `taps` times `apart` seconds apart.
    void TapOpener(int taps, float apart = 0.1f) {
        // The wait also follows the last tap, so a call takes at least taps * apart seconds.
        for (int i = 0; i < taps; ++i) {
            TapControl(game::ExtrasScene::CheatMenuOpenerName);
            RunSeconds(apart);
        }
    }
    void OpenPanel() {
        TapOpener(layout.layout->extras.cheatMenu.openTaps);
        // If this fails it only leaves the helper; the test goes on with the panel closed.
        ASSERT_TRUE(Panel().ActiveSelf());
    }
    void Type(const char* field, const std::string& text) {
        FindOn<engine::InputField>(field)->SetText(text);
    }
    // A slot can hold an empty reference, so the list's size is not the number of units.
    int CountUnits(const std::vector<engine::Ref<game::BattleUnit>>& units) {
        int count = 0;
        for (const auto& unit : units) {
            count += unit ? 1 : 0;
        }
        return count;
    }
};

TEST_F(CheatMenuTest, OnlyQuickTapsOnTheHiddenCornerOpenThePanel) {
    const auto& menu = layout.layout->extras.cheatMenu;
    EXPECT_FALSE(Panel().ActiveSelf());
    TapOpener(menu.openTaps - 1);
    EXPECT_FALSE(Panel().ActiveSelf());
    // Too slow: the count starts again.
    RunSeconds(menu.openWindow);
    // One tap short again, spread over the whole window: with 5 taps and 2 s that would be 4 taps
    // 0.5 s apart. If the first group still counted, the first of these would open the panel.
    TapOpener(menu.openTaps - 1, menu.openWindow / static_cast<float>(menu.openTaps - 1));
    EXPECT_FALSE(Panel().ActiveSelf());
    RunSeconds(menu.openWindow);
    TapOpener(menu.openTaps);
    EXPECT_TRUE(Panel().ActiveSelf());

    TapControl("CheatCloseButton");
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(CheatMenuTest, GoldTakesATypedNumberAndIgnoresAnythingElse) {
    struct Case {
        const char* text;
        std::optional<float> balance;  // none: unchanged
    };
    // Spaces around the number, a plus sign and an exponent are accepted. Text after the number, a
    // decimal comma, nan and inf are not, and 1e60 is beyond the range of a float. A typed 0 is a
    // real value, unlike the empty field, which changes nothing.
    const Case cases[] = {
        {"1500", 1500.0f},     {" 250.5 ", 250.5f},   {"+40", 40.0f},        {"1e3", 1000.0f},
        {"0", 0.0f},           {"", std::nullopt},    {"abc", std::nullopt}, {"12coins", std::nullopt},
        {"1,5", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e60", std::nullopt},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set again for each row to a value that no row expects, so an ignored input shows as
        // exactly 77.
        game::User::SetBalance(77.0f);
        Type("CheatGoldField", c.text);
        TapControl("CheatGoldButton");
        EXPECT_EQ(game::User::Balance(), c.balance.value_or(77.0f));
    }
}

TEST_F(CheatMenuTest, FifteenHundredShowsAsOnePointFiveK) {
    int updates = 0;
    engine::Subscription updated = game::User::OnBalanceUpdated.Subscribe([&updates] { ++updates; });
    OpenPanel();
    Type("CheatGoldField", "1500");
    TapControl("CheatGoldButton");
    // Typing alone must not raise the event; the one update comes from the button.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(game::ToUiFormat(game::User::Balance()), "1.5K");
}

TEST_F(CheatMenuTest, APlayerUnitByNameIsFreeAndBuysNothing) {
    // Costs are read before the unit is added, because the test proves that a cheat unit leaves
    // the price of the next purchase as it was.
    const float melee = game::User::MeleeCost();
    const float range = game::User::RangeCost();
    int bought = 0;
    engine::Subscription counted = game::UnitsProvider::UnitBought.Subscribe([&bought] { ++bought; });
    const int before = CountUnits(Battle().GetAlly());
    OpenPanel();
    TapControl("CheatAddAllyButton");
    ASSERT_TRUE(Shown(game::ExtrasScene::UnitSelectorName));
    Type("UnitSelectorField", "BLACKHAWK");
    TapControl("UnitSelectorApply");
    // No such unit, and a name must match exactly.
    for (const char* name : {"NOTAUNIT", "blackhawk", " BLACKHAWK"}) {
        Type("UnitSelectorField", name);
        TapControl("UnitSelectorApply");
    }
    RunFrames(2);
    // Four names were applied but only the exact one adds a unit: the others are unknown, in the
    // wrong case or have a leading space.
    EXPECT_EQ(CountUnits(Battle().GetAlly()), before + 1);
    EXPECT_EQ(game::User::MeleeCost(), melee);
    EXPECT_EQ(game::User::RangeCost(), range);
    EXPECT_EQ(bought, 0);
    int saved = 0;
    // The unit is not counted as bought, yet it must be in the saved profile, exactly once.
    for (const auto& [sell, name] : game::User::SavedUnits()) {
        saved += name == "BLACKHAWK" ? 1 : 0;
    }
    EXPECT_EQ(saved, 1);
    // It stays open for more.
    EXPECT_TRUE(Shown(game::ExtrasScene::UnitSelectorName));
    TapControl("UnitSelectorClose");
    EXPECT_FALSE(Shown(game::ExtrasScene::UnitSelectorName));
}

TEST_F(CheatMenuTest, TheSameEnemyNameThreeTimesAddsThreeAndClearEmptiesTheBoards) {
    const int before = CountUnits(Battle().GetEnemies());
    const int health = Battle().TotalEnemyEnemiesHp();
    OpenPanel();
    TapControl("CheatAddEnemyButton");
    Type("UnitSelectorField", "VRAPTOR");
    for (int i = 0; i < 3; ++i) {
        TapControl("UnitSelectorApply");
    }
    Type("UnitSelectorField", "NOTAUNIT");
    TapControl("UnitSelectorApply");
    EXPECT_EQ(CountUnits(Battle().GetEnemies()), before + 3);
    // The total grows by three times the health that the content gives the unit, so the unknown
    // name applied after it has added nothing.
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), health + 3 * content.content->FindUnit("VRAPTOR")->health);

    TapControl("CheatClearButton");
    // The boards are counted a frame after the tap, when the cleared units no longer count as live
    // references.
    RunFrames(1);
    EXPECT_EQ(CountUnits(Battle().GetEnemies()), 0);
    EXPECT_EQ(Battle().TotalEnemyEnemiesHp(), 0);
}

}  // namespace
}  // namespace extras_test
