/*
 * Drives LocalAds through consent, rewarded videos, interstitials and banners with a presenter
 * whose callbacks the test fires by hand. LocalAds owns the presenter, but the record behind it is
 * shared with the fixture, so a test answers, closes and inspects through `screen`. Answers and ad
 * outcomes reach the game's callbacks in a later Step, so tests fire a callback, step, and then
 * look.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdk/LocalAds.h"
#include "tests/engine/platform_sdk/TempDir.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AdFill;
using engine::ConsentStatus;
using engine::HouseAdKind;
using engine::LocalAds;

// A screen the test plays the player on: it answers dialogs and closes ads when told.
struct ScriptedPresenter final : engine::IAdPresenter {
    // Held jointly because the presenter itself is moved into a LocalAds. The record outlives that
    // object and goes on counting when a test makes a second one.
    struct Shared {
        int dialogs = 0;
        std::function<void(bool)> answer;
        std::vector<HouseAdKind> shown;
        std::function<void(bool)> close;
        bool banner = false;
    };
    explicit ScriptedPresenter(std::shared_ptr<Shared> shared) : shared(std::move(shared)) {}
    void ShowConsentDialog(std::function<void(bool)> answered) override {
        ++shared->dialogs;
        // Kept rather than called, so the dialog stays open until the test runs the callback.
        shared->answer = std::move(answered);
    }
    void ShowHouseAd(HouseAdKind kind, float, std::function<void(bool)> closed) override {
        shared->shown.push_back(kind);
        shared->close = std::move(closed);
    }
    void SetBannerVisible(bool visible) override { shared->banner = visible; }
    std::shared_ptr<Shared> shared;
};

class LocalAdsTest : public test_support::EngineFixture {
protected:
    // Each call saves into the fixture's one folder, so a second LocalAds in the same test finds
    // the consent the first one stored.
    std::unique_ptr<LocalAds> Make(AdFill fill = AdFill::Ready) {
        engine::LocalAdsSettings settings;
        settings.saveFolder = dir.Path();
        settings.fill = fill;
        return std::make_unique<LocalAds>(engine, settings, std::make_unique<ScriptedPresenter>(screen));
    }
    // Consent answered, manager up, events recorded.
    std::unique_ptr<LocalAds> Ready(AdFill fill = AdFill::Ready) {
        auto ads = Make(fill);
        ads->RequestConsent([] {});
        // Taking the callback out leaves null behind. When a test calls Ready() twice, the second
        // request finds consent on file and opens no dialog; a callback left over from the first
        // LocalAds would otherwise be run here.
        if (auto answer = std::exchange(screen->answer, nullptr)) {
            answer(true);
        }
        ads->InitializeManager(0);
        ads->SetRewardedVideoEvents({[this] { events.push_back("completed"); },
                                     [this](const std::string&) { events.push_back("failed"); },
                                     [this] { events.push_back("closed"); }});
        // Lets the consent answer, which waits for the next frame, arrive before the test begins
        // its own steps.
        Step();
        return ads;
    }

    test_sdk::TempDir dir;
    std::shared_ptr<ScriptedPresenter::Shared> screen = std::make_shared<ScriptedPresenter::Shared>();
    std::vector<std::string> events;
};

TEST_F(LocalAdsTest, ConsentIsAskedOnceAndKeptInItsOwnFile) {
    {
        auto ads = Make();
        int done = 0;
        ads->RequestConsent([&] { ++done; });
        // Stops the test if no dialog came, since calling the empty `answer` on the next line
        // would throw.
        ASSERT_EQ(screen->dialogs, 1);
        screen->answer(false);
        EXPECT_EQ(done, 0) << "the answer reaches the game in the next frame";
        Step();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Denied);
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / LocalAds::ConsentFileName));
    }
    // The first LocalAds is gone by now, so the status can only come from the file. A denial
    // counts as an answer: the later request completes without asking.
    auto next = Make();
    EXPECT_EQ(next->GetConsentStatus(), ConsentStatus::Denied);
    int done = 0;
    next->RequestConsent([&] { ++done; });
    Step();
    EXPECT_EQ(screen->dialogs, 1) << "no second dialog";
    EXPECT_EQ(done, 1);
}

TEST_F(LocalAdsTest, DamagedConsentFileAsksAgain) {
    // The JSON object is never closed, so it cannot be parsed. The temporary stream closes at the
    // end of this statement, which puts the text on disk before Make() runs.
    std::ofstream(dir.Path() / LocalAds::ConsentFileName) << "{\"consent\": 7";
    engine::CapturingLogSink log;
    auto ads = Make();
    EXPECT_EQ(ads->GetConsentStatus(), ConsentStatus::Undefined);
    ads->RequestConsent([] {});
    EXPECT_EQ(screen->dialogs, 1);
    // One warning covers construction, the status query and the request together.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, LocalAds::ConsentFileName), 1);
}

TEST_F(LocalAdsTest, NothingIsReadyBeforeTheManagerIsUp) {
    auto ads = Make();
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->InitializeManager(0);
    EXPECT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(LocalAdsTest, RewardedVideoOutcomes) {
    struct Case {
        const char* name;
        bool watchedToEnd;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"watched", true, {"completed", "closed"}},
        {"closed early", false, {"failed", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases record into the same fixture member, so the first one's events must go before
        // the second begins.
        events.clear();
        auto ads = Ready();
        ads->ShowRewardedVideo();
        EXPECT_FALSE(ads->IsRewardedVideoReady()) << "one house ad at a time";
        screen->close(c.watchedToEnd);
        // Closing the ad runs no handler yet; both events come with the Step below, outcome first
        // and "closed" last.
        EXPECT_TRUE(events.empty());
        Step();
        EXPECT_EQ(events, c.expected);
        EXPECT_TRUE(ads->IsRewardedVideoReady());
    }
}

TEST_F(LocalAdsTest, NoFillMeansNothingReadyAndAFailedShow) {
    auto ads = Ready(AdFill::Unavailable);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    EXPECT_FALSE(ads->IsInterstitialReady());
    ads->ShowRewardedVideo();
    ads->ShowInterstitial();
    Step();
    EXPECT_TRUE(screen->shown.empty());
    // The single "failed" belongs to the rewarded video, as no interstitial handler is set here.
    // There is no "closed", because nothing was opened.
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
}

TEST_F(LocalAdsTest, BannerShowsOnlyOnceTheManagerIsUp) {
    auto ads = Make();
    ads->SetBannerActive(engine::BannerSize::AdaptiveFullWidth, true);
    EXPECT_FALSE(screen->banner);
    ads->InitializeManager(0);
    // Asked again, since the request made before the manager was up left no banner showing.
    ads->SetBannerActive(engine::BannerSize::AdaptiveFullWidth, true);
    EXPECT_TRUE(screen->banner);
    ads->SetBannerActive(engine::BannerSize::AdaptiveFullWidth, false);
    EXPECT_FALSE(screen->banner);
}

}  // namespace
