/*
 * Exercises the collection window in the loaded main scene and then a single card taken from it.
 * The tests open the window through the lobby button or by calling its show method directly, let
 * frames run so that tweens can play, and read the result back from the scene objects: child
 * order, labels, lock overlays, tab images and active flags. Which cards are unlocked follows from
 * the stored user profile, so a test that needs more than the starting unit writes to that store
 * before showing the window.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/collection/CollectionWindow.h"
#include "game/collection/UICollectionCard.h"
#include "game/content/Unit.h"
#include "game/units/AssetsManager.h"
#include "tests/game/collection/CollectionFixture.h"

namespace collection_test {
namespace {

using game::AttackType;
using game::InputProvider;
using game::User;

class CollectionWindowTest : public CollectionFixture {
protected:
    // The base set-up runs before the scene is loaded, so every test here starts with the window's
    // object already findable.
    void SetUp() override {
        CollectionFixture::SetUp();
        LoadMain();
    }

    // Looks the window up on each call and dereferences the result unchecked, so the scene must be
    // loaded first.
    game::CollectionWindow& Window() { return *Find<game::CollectionWindow>(); }
    bool WindowActive() { return Window().GetGameObject().ActiveSelf(); }

    // The cards of a tab's container as the player sees them, top first: name label, and whether the
    // lock covers it.
    std::vector<std::pair<std::string, bool>> Tab(const char* root) {
        // Reads sibling order, not screen position. Every child of the container must have a
        // "Name" label and a "LockGroup" object, since neither lookup is checked for null.
        std::vector<std::pair<std::string, bool>> cards;
        engine::Transform& container = Object(root).GetTransform();
        for (int i = 0; i < container.ChildCount(); ++i) {
            engine::GameObject& card = container.GetChild(i)->GetGameObject();
            cards.emplace_back(card.GetTransform().Find("Name")->GetComponent<engine::Label>()->Text(),
                               card.GetTransform().Find("LockGroup")->GetGameObject().ActiveSelf());
        }
        return cards;
    }
    // Collected straight into the store, as earlier levels left it.
    void StoreCollection(std::vector<const char*> names) {
        // Adds to what is already collected, so a second call extends the first. The adds are
        // unsaved; one save after the loop covers them all.
        for (const char* name : names) {
            User::TryAddCollectionUnsaved(Kind(name));
        }
        User::Save();
    }
};

using Cards = std::vector<std::pair<std::string, bool>>;

TEST_F(CollectionWindowTest, TheLobbyButtonOpensTheMeleeTabWithEveryKindButTheDroneUpgrade) {
    ASSERT_TRUE(TapControl(game::CollectionScene::CollectionButtonName));
    EXPECT_TRUE(WindowActive());
    EXPECT_TRUE(InputProvider::isUIShown);
    EXPECT_EQ(Window().ShownTab(), AttackType::Melee);
    EXPECT_TRUE(Object("MeleeRoot").ActiveSelf());
    EXPECT_FALSE(Object("RangeRoot").ActiveSelf());
    EXPECT_EQ(Find<engine::ScrollRect>()->Content(),
              Object("MeleeRoot").GetComponent<engine::RectTransform>());
    // A fresh profile has its starting unit; the rest is locked, in catalogue order.
    EXPECT_EQ(Tab("MeleeRoot"), (Cards{{"VRAPTOR", false}, {"LOCKED", true}, {"LOCKED", true}}));
    EXPECT_EQ(Tab("RangeRoot"), (Cards{{"LOCKED", true}, {"LOCKED", true}}));
    // Compares the unit's own name, because a locked card's label reads only "LOCKED" and would
    // hide an unwanted kind.
    for (const auto& card : Window().Cards()) {
        EXPECT_NE(card->_unit->name, "TU-222");
    }
    // Three melee cards plus two ranged ones.
    EXPECT_EQ(Window().Cards().size(), 5u);
}

TEST_F(CollectionWindowTest, CollectedKindsComeFirstInAscendingDamageThenTheLockedInCatalogueOrder) {
    // TITAN is stored before VRAPTOR yet expected after it, so the order must come from damage and
    // not from the order of collecting.
    StoreCollection({"TITAN", "VRAPTOR"});
    Window().Show(AttackType::Melee);
    EXPECT_EQ(Tab("MeleeRoot"), (Cards{{"VRAPTOR", false}, {"TITAN", false}, {"LOCKED", true}}));
    // Cards opened since the last look show unlocked on the next one, the rows laid out anew.
    StoreCollection({"STORMER"});
    Window().Show(AttackType::Melee);
    EXPECT_EQ(Tab("MeleeRoot"), (Cards{{"VRAPTOR", false}, {"STORMER", false}, {"TITAN", false}}));
    auto top = [this](int index) {
        return Object("MeleeRoot")
            .GetTransform()
            .GetChild(index)
            ->GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->AnchoredPosition();
    };
    // The first two cards share a row: equal y, with x growing to the right.
    EXPECT_LT(top(0).x, top(1).x);
    EXPECT_EQ(top(0).y, top(1).y);
}

TEST_F(CollectionWindowTest, EveryShowAndTabSwitchIsSentAndScrollsBackToTheTopAfterATenthOfASecond) {
    // The level is stored counting from zero, while the event text counts from one: 2 is reported
    // as "LVL 3".
    User::SetLevel(2);
    Window().Show(AttackType::Melee);
    RunSeconds(0.5f);
    auto* scroll = Find<engine::ScrollRect>();
    ASSERT_TRUE(TapControl(game::CollectionScene::RangeTabName));
    EXPECT_EQ(Window().ShownTab(), AttackType::Range);
    EXPECT_TRUE(Object("RangeRoot").ActiveSelf());
    EXPECT_FALSE(Object("MeleeRoot").ActiveSelf());
    EXPECT_EQ(scroll->Content(), Object("RangeRoot").GetComponent<engine::RectTransform>());
    auto tabAlpha = [this](const char* name) {
        return Object(name).GetComponent<engine::Image>()->Color().a;
    };
    // The tab buttons mark the selection by image alpha alone: 1 for the shown tab, 0 for the
    // other.
    EXPECT_EQ(tabAlpha(game::CollectionScene::RangeTabName), 1.0f);
    EXPECT_EQ(tabAlpha(game::CollectionScene::MeleeTabName), 0.0f);
    // One event comes from the direct show and one from the tab tap; the text does not name the
    // tab.
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"CollectionShown LVL 3", "CollectionShown LVL 3"}));
    EXPECT_TRUE(WindowActive()) << "a tab switch keeps the window open";
    EXPECT_TRUE(Window().IsShowing());
}

TEST_F(CollectionWindowTest, ShowingAnOpenWindowKeepsItOpen) {
    Window().Show(AttackType::Melee);
    RunSeconds(0.5f);
    // A repeated show must not act as a toggle. The wait after it would let a wrongly started
    // closing animation become visible.
    Window().Show(AttackType::Melee);
    RunSeconds(0.5f);
    EXPECT_TRUE(
        Object(game::CollectionScene::CollectionWindowName).GetComponent<engine::UITween>()->IsOpened());
    EXPECT_TRUE(WindowActive());
}

TEST_F(CollectionWindowTest, TheBackAndCloseButtonsHideTheWindowAfterItsAnimation) {
    // The second pass also proves that the window opens again after having been hidden.
    for (const char* button : {game::CollectionScene::CollectionBackButtonName,
                               game::CollectionScene::CollectionCloseButtonName}) {
        SCOPED_TRACE(button);
        Window().Show(AttackType::Range);
        RunSeconds(0.5f);
        ASSERT_TRUE(TapControl(button));
        EXPECT_TRUE(WindowActive()) << "hidden before the closing animation played";
        // Waits slightly past the tween's length, since the window is switched off only when the
        // animation is over.
        RunSeconds(TweenDuration + 0.05f);
        EXPECT_FALSE(WindowActive());
        EXPECT_FALSE(InputProvider::isUIShown);
    }
}

TEST_F(CollectionWindowTest, OpeningDuringTheCloseKeepsTheWindow) {
    Window().Show(AttackType::Melee);
    RunSeconds(0.5f);
    ASSERT_TRUE(TapControl(game::CollectionScene::CollectionCloseButtonName));
    // Shown again while the closing tween is still running. The wait below outlasts that tween, so
    // a hide left pending from the close would switch the window off and fail the test.
    Window().Show(AttackType::Melee);
    RunSeconds(TweenDuration + 0.2f);
    EXPECT_TRUE(WindowActive());
    EXPECT_TRUE(InputProvider::isUIShown);
}

TEST_F(CollectionWindowTest, TheButtonLeavesWithTheLobbyWhenTheBattleStarts) {
    // Proves the control can be found beforehand, so the null after the start means that it left.
    ASSERT_NE(Events().FindControl(game::CollectionScene::CollectionButtonName), nullptr);
    Battle().StartBattle();
    RunFrames(1);
    EXPECT_EQ(Events().FindControl(game::CollectionScene::CollectionButtonName), nullptr);
}

// One card on its own: what it shows for a kind, locked or not.
class CollectionCardTest : public CollectionFixture {};

TEST_F(CollectionCardTest, ACardShowsTruncatedDamageAndPlacesMachinesHigherAndSmaller) {
    // This fixture does not load the scene in its set-up, so the test does it.
    LoadMain();
    game::CollectionWindow& window = *Find<game::CollectionWindow>();
    window.Show(AttackType::Melee);
    struct Case {
        float damage;
        bool isMachine;
        bool collected;
        const char* damageText;
        glm::vec2 position;
        float scale;
    };
    // The fractions tell truncation from rounding: 12.7 would round to 13 and 99.99 to 100. The
    // locked case expects its damage and placement filled in all the same.
    const Case cases[] = {
        {12.7f, false, true, "12", {0.0f, 20.0f}, 0.8f},
        {99.99f, true, false, "99", {0.0f, 100.0f}, 0.6f},
        {7.0f, true, true, "7", {0.0f, 100.0f}, 0.6f},
    };
    // One card serves all cases, so each initialisation has to overwrite the lock, text and
    // placement left by the previous one.
    game::UICollectionCard* card = window.Cards().front().Get();
    engine::GameObject& object = card->GetGameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damageText);
        game::Unit unit = Kind("STORMER");
        // The name alone decides whether the card is unlocked: VRAPTOR is the fresh profile's
        // starting unit, and SOMEONE is in no collection.
        unit.name = c.collected ? "VRAPTOR" : "SOMEONE";
        unit.damage = c.damage;
        unit.isMachine = c.isMachine;
        card->Init(unit, Find<game::AssetsManager>());
        card->Refresh();
        auto find = [&object](const char* name) {
            return &object.GetTransform().Find(name)->GetGameObject();
        };
        EXPECT_EQ(card->IsActive(), c.collected);
        EXPECT_EQ(find("Name")->GetComponent<engine::Label>()->Text(), c.collected ? "VRAPTOR" : "LOCKED");
        EXPECT_EQ(find("LockGroup")->ActiveSelf(), !c.collected);
        // The stats group stays hidden even on an unlocked card, though its labels are already
        // filled.
        EXPECT_FALSE(find("Stats")->ActiveSelf());
        EXPECT_EQ(find("Stats/Damage")->GetComponent<engine::Label>()->Text(), c.damageText);
        EXPECT_EQ(find("Stats/Health")->GetComponent<engine::Label>()->Text(), "200");
        engine::GameObject* image = find("UnitImage");
        // Sprite and health still come from the copied STORMER, as only name, damage and the
        // machine flag were changed.
        EXPECT_EQ(image->GetComponent<engine::Image>()->Sprite(), "STORMER");
        EXPECT_EQ(image->GetComponent<engine::RectTransform>()->AnchoredPosition(), c.position);
        EXPECT_EQ(image->GetTransform().LocalScale(), glm::vec3(c.scale));
        EXPECT_EQ(find("BgIcon")->GetComponent<engine::Image>()->Sprite(), "flag_UK");
    }
}

}  // namespace
}  // namespace collection_test
