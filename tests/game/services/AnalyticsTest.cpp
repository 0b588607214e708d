/*
 * Checks the events that Analytics sends, by calling its static senders and reading what the
 * fixture's fake recorded. Progression events are driven through a small imitation of a battle's
 * outcome, because their level name and score come from counters kept in User. The remaining
 * senders go through a table that pairs each call with the event it must produce. User's counters
 * are static state, so the values a test sets and the order in which it changes them decide the
 * expected text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/Analytics.h"
#include "tests/game/services/SdkFixture.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsKind;
using engine::ProgressionStatus;
using game::Analytics;
using game::User;

class AnalyticsTest : public game_services_test::SdkFixture {
protected:
    // Needs at least one recorded event, since back() on an empty vector is undefined.
    // ExpectProgression asserts that before it calls this.
    const AnalyticsEvent& Last() const { return analytics->events.back(); }

    // Compares the newest event only, so it has to be called right after the step it checks. The
    // score is an optional: a start carries none, which is not equal to the 0 of a level won
    // without a loss. A failed ASSERT here leaves this helper but not the test that called it.
    void ExpectProgression(ProgressionStatus status, const std::string& name, std::optional<int> score) {
        ASSERT_FALSE(analytics->events.empty());
        EXPECT_EQ(Last().kind, AnalyticsKind::Progression);
        EXPECT_EQ(Last().status, status);
        EXPECT_EQ(Last().name, name);
        EXPECT_EQ(Last().score, score);
    }
    // What the flow does around the events: a battle ends, the player leaves the result window.
    void Win() {
        // The event goes out before the counter moves, so it names the level just won: with the
        // counter at 1 it says "Level 1", and the next start says "Level 2".
        Analytics::ProgressionComplete();
        User::SetLvlCounter(User::LvlCounter() + 1);
    }
    void Lose() {
        // Here the counter moves first, so the failure event includes the loss it reports: the
        // first loss scores 1, not 0.
        User::SetAnalyticsLooseCounter(User::AnalyticsLooseCounter() + 1);
        Analytics::ProgressionFail();
    }
};

TEST_F(AnalyticsTest, ProgressionFollowsTheLevelCounterAndTheLosses) {
    Analytics::ProgressionStart();
    ExpectProgression(ProgressionStatus::Start, "Level 1", std::nullopt);
    Win();
    ExpectProgression(ProgressionStatus::Complete, "Level 1", 0);
    Analytics::ProgressionStart();
    ExpectProgression(ProgressionStatus::Start, "Level 2", std::nullopt);

    // Jumps straight to level 4 to show that the name is read from the counter at each send. The
    // two losses leave the counter at 4, so both failures name the same level with scores 1 and 2,
    // and the win that follows reports those 2 losses.
    User::SetLvlCounter(4);
    Lose();
    ExpectProgression(ProgressionStatus::Fail, "Level 4", 1);
    Lose();
    ExpectProgression(ProgressionStatus::Fail, "Level 4", 2);
    Win();
    ExpectProgression(ProgressionStatus::Complete, "Level 4", 2);
    // Win() does not touch the loss counter, so this zero has to come from ProgressionComplete,
    // after it has put the old value in its event.
    EXPECT_EQ(User::AnalyticsLooseCounter(), 0);

    // The next loss counts from zero again.
    Lose();
    ExpectProgression(ProgressionStatus::Fail, "Level 5", 1);
}

TEST_F(AnalyticsTest, CatalogueEvents) {
    // The two level values differ on purpose, so that the text shows which one a sender uses. The
    // drone events take the level counter, 7, as it is; the collection event takes the zero-based
    // level index plus one, 0 + 1 = 1.
    User::SetLvlCounter(7);
    User::SetLevel(0);
    struct Case {
        const char* name;
        // A std::function lets the table hold plain static senders next to lambdas that bind the
        // argument of the toggles.
        std::function<void()> send;
        AnalyticsEvent expected;
    };
    using engine::AdAction;
    using engine::AdType;
    using engine::ResourceFlow;
    const std::string sdk = Analytics::AdSdkName;
    const std::vector<Case> cases = {
        {"drone activated", Analytics::BayraktarActivated,
         AnalyticsEvent::Design("BayraktarActivated LVL 7")},
        {"drone upgraded", Analytics::BayraktarUpgraded, AnalyticsEvent::Design("BayraktarUpgraded LVL 7")},
        {"collection on level index 0", Analytics::CollectionShown,
         AnalyticsEvent::Design("CollectionShown LVL 1")},
        {"sound on", [] { Analytics::SoundToggle(true); }, AnalyticsEvent::Design("SoundToggle True")},
        {"vibration off", [] { Analytics::VibrationToggle(false); },
         AnalyticsEvent::Design("VibrationToggle False")},
        {"melee bought", Analytics::MeleeUnitBought,
         AnalyticsEvent::Resource(ResourceFlow::Source, "MeleeUnit", 1.0f, "Unit", "MeleeUnit")},
        {"ranged bought", Analytics::RangeUnitBought,
         AnalyticsEvent::Resource(ResourceFlow::Source, "RangeUnit", 1.0f, "Unit", "RangeUnit")},
        {"melee video", Analytics::MeleeUnitVideoShown,
         AnalyticsEvent::Ad(AdAction::Show, AdType::RewardedVideo, sdk, "MeleeUnit")},
        {"melee video failed", Analytics::MeleeUnitVideoFailed,
         AnalyticsEvent::Ad(AdAction::FailedShow, AdType::RewardedVideo, sdk, "MeleeUnit")},
        {"ranged video", Analytics::RangeUnitVideoShown,
         AnalyticsEvent::Ad(AdAction::Show, AdType::RewardedVideo, sdk, "RangeUnit")},
        {"ranged video failed", Analytics::RangeUnitVideoFailed,
         AnalyticsEvent::Ad(AdAction::FailedShow, AdType::RewardedVideo, sdk, "RangeUnit")},
        {"wheel video", Analytics::FinishScreenWheelVideoShown,
         AnalyticsEvent::Ad(AdAction::Show, AdType::RewardedVideo, sdk, "FinishScreenWheel")},
        {"wheel video failed", Analytics::FinishScreenWheelVideoFailed,
         AnalyticsEvent::Ad(AdAction::FailedShow, AdType::RewardedVideo, sdk, "FinishScreenWheel")},
        {"declined wheel", Analytics::LevelEndInterstitialShown,
         AnalyticsEvent::Ad(AdAction::Show, AdType::Interstitial, sdk, "LevelEnd")},
        {"upgrade video", Analytics::BayraktarUpgradedVideoShown,
         AnalyticsEvent::Ad(AdAction::Show, AdType::RewardedVideo, sdk, "BayraktarUpgraded")},
        {"upgrade video failed", Analytics::BayraktarUpgradedVideoFailed,
         AnalyticsEvent::Ad(AdAction::FailedShow, AdType::RewardedVideo, sdk, "BayraktarUpgraded")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the record before each call lets the size check prove that one call sends
        // exactly one event.
        analytics->events.clear();
        c.send();
        // An ASSERT, because events[0] is read next. If it fails, the rows after this one are not
        // run.
        ASSERT_EQ(analytics->events.size(), 1u);
        const AnalyticsEvent& e = analytics->events[0];
        EXPECT_EQ(e.kind, c.expected.kind);
        // Only the fields that belong to the event's kind are compared. The switch follows the
        // kind that was sent, and a kind other than the expected one has already failed the check
        // above.
        switch (e.kind) {
            case AnalyticsKind::Design:
                EXPECT_EQ(e.id, c.expected.id);
                break;
            case AnalyticsKind::Resource:
                EXPECT_EQ(e.flow, c.expected.flow);
                EXPECT_EQ(e.currency, c.expected.currency);
                EXPECT_EQ(e.amount, c.expected.amount);
                EXPECT_EQ(e.itemType, c.expected.itemType);
                EXPECT_EQ(e.itemId, c.expected.itemId);
                break;
            case AnalyticsKind::Ad:
                EXPECT_EQ(e.action, c.expected.action);
                EXPECT_EQ(e.adType, c.expected.adType);
                EXPECT_EQ(e.sdk, c.expected.sdk);
                EXPECT_EQ(e.placement, c.expected.placement);
                break;
            // No row expects a progression event, so reaching this case is a failure in itself.
            case AnalyticsKind::Progression:
                ADD_FAILURE() << "no progression event here";
                break;
        }
    }
}

}  // namespace
