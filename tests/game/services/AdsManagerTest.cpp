/*
 * Checks how ad requests travel from AdsManager to a fake ad service and how its reports come back
 * as callbacks. Loading a level asks for consent, the answer brings the service up, and requests
 * made before that are dropped. Rewarded requests note their result in outcomes, so a test can see
 * which callback ran and how often. Time moves only when a test steps frames, which makes the
 * spacing of interstitials exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/services/AdsManager.h"
#include "tests/game/services/SdkFixture.h"

namespace {

using game::AdsManager;

// The tests find the error by this text, so it has to change together with the manager's message.
constexpr const char* InterstitialNotReady = "Interstitial Ad are not ready. Please try again later.";
constexpr const char* RewardedNotReady = "Rewarded Video Ad are not ready. Please try again later.";

class AdsManagerTest : public game_services_test::SdkFixture {
protected:
    // A level scene holding the manager; its start step asks for consent in the first frame.
    void LoadLevel() {
        LoadScene("Level", [](engine::Scene& scene) {
            scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        });
        // Consent is requested in this frame. Without it, AnswerConsent would have no request to
        // answer.
        Step();
    }
    void StartAnswered() {
        LoadLevel();
        ads->AnswerConsent();
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test goes on after the failure is recorded.
        ASSERT_TRUE(AdsManager::Instance()->IsInited());
    }
    void ShowRewarded() {
        AdsManager::Instance()->ShowRewarded([this] { outcomes.push_back("rewarded"); },
                                             [this] { outcomes.push_back("not rewarded"); });
    }
    void StepSeconds(float seconds, float frame = 0.1f) {
        // Adding 0.5 rounds to the nearest frame count. In floating point, 29.9 / 0.1 may fall
        // just below 299, and plain truncation would lose a frame.
        Step(static_cast<int>(seconds / frame + 0.5f), frame);
    }

    std::vector<std::string> outcomes;
};

TEST_F(AdsManagerTest, ConsentAnswerBringsTheServiceUpOnce) {
    LoadLevel();
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(ads->consentRequested);
    EXPECT_TRUE(ads->eventsOnMainThread);
    EXPECT_FALSE(manager->IsInited());
    EXPECT_EQ(manager->manager, nullptr);

    // The wait separates the time of the answer from the time of the load, so the closing time
    // checked below can only match if it was set when the answer came.
    StepSeconds(2.0f);
    ads->AnswerConsent();
    EXPECT_TRUE(manager->IsInited());
    EXPECT_EQ(manager->manager, ads);
    EXPECT_EQ(ads->managerIndex, 0);
    EXPECT_EQ(ads->ccpaStatus, engine::CcpaStatus::OptInSale);
    EXPECT_EQ(ads->adsOnAppReturn, true);
    EXPECT_TRUE(ads->bannerActive);
    EXPECT_EQ(ads->bannerSize, engine::BannerSize::AdaptiveFullWidth);
    EXPECT_NEAR(manager->LastRewardedVideoClosedTime(), engine.GetTime().RealTime(), 1e-4);

    // A second Init must leave the running service alone, hence the count of 1.
    manager->Init();
    EXPECT_EQ(ads->initializeCount, 1);
}

TEST_F(AdsManagerTest, DeniedConsentLeavesTheSaleStatusAlone) {
    ads->consentStatus = engine::ConsentStatus::Denied;
    StartAnswered();
    // The status keeps its initial value. With the fixture's own consent status, the test above
    // sees OptInSale instead.
    EXPECT_EQ(ads->ccpaStatus, engine::CcpaStatus::Undefined);
}

TEST_F(AdsManagerTest, RewardedVideoBeforeConsentRunsNeitherCallback) {
    LoadLevel();
    engine::CapturingLogSink log;
    ShowRewarded();
    // The early request is dropped, not queued: neither the answer nor the two late reports may
    // wake its callbacks.
    ads->AnswerConsent();
    ads->CompleteRewarded();
    ads->FailRewarded("late");
    Step();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, RewardedNotReady), 0);

    AdsManager::Instance()->ShowInterstitial();  // also dropped silently before consent
}

TEST_F(AdsManagerTest, RewardedVideoOutcomes) {
    StartAnswered();
    engine::CapturingLogSink log;

    ShowRewarded();
    EXPECT_EQ(ads->rewardedShown, 1);
    EXPECT_TRUE(outcomes.empty()) << "the outcome comes from the service";
    ads->CompleteRewarded();
    // Closing the video after its completion must not add a second outcome.
    ads->CloseRewarded();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"rewarded"}));

    outcomes.clear();
    ShowRewarded();
    ads->FailRewarded("no network");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"not rewarded"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Rewarded Video error.no network"), 1);

    // Not ready: the failure runs before ShowRewarded returns, and the service is not asked.
    outcomes.clear();
    ads->rewardedReady = false;
    ShowRewarded();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"not rewarded"}));
    // The count stays at 2, as the refused request never reached the service.
    EXPECT_EQ(ads->rewardedShown, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, RewardedNotReady), 1);

    // Without a failure callback only the log line tells.
    AdsManager::Instance()->ShowRewarded([this] { outcomes.push_back("rewarded"); });
    EXPECT_EQ(log.Count(engine::LogLevel::Error, RewardedNotReady), 2);
}

// The service may report more than one outcome for a video; the first settles the request, once.
TEST_F(AdsManagerTest, EachRequestHasOneOutcomeAndLaterOnesAreLoggedOnceAndIgnored) {
    struct Case {
        const char* name;
        std::vector<const char*> reports;  // "completed" or "failed", in the order the service sends them
        const char* outcome;
    };
    const Case cases[] = {
        {"a completion reported twice pays once", {"completed", "completed"}, "rewarded"},
        {"a failure is final", {"failed", "completed"}, "not rewarded"},
        {"a failure after the payment takes nothing back", {"completed", "failed", "failed"}, "rewarded"},
    };
    StartAnswered();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink in each round starts the warning count from zero.
        engine::CapturingLogSink log;
        outcomes.clear();
        ShowRewarded();
        for (const char* report : c.reports) {
            std::string(report) == "completed" ? ads->CompleteRewarded() : ads->FailRewarded("late");
        }
        EXPECT_EQ(outcomes, (std::vector<std::string>{c.outcome}));
        // The third case sends two reports after the outcome is settled, yet only the first of
        // them is logged.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is ignored"), 1);
    }
    // A new request is open again; the one the service never reached runs its failure at once.
    AdsManager::Instance()->ShowRewarded([this] { outcomes.push_back("first"); });
    // This request takes the place of the first, whose callback must then never run. The refused
    // one after it must not disturb the one still open, so the two completions below pay "second"
    // once.
    AdsManager::Instance()->ShowRewarded([this] { outcomes.push_back("second"); });
    ads->rewardedReady = false;
    AdsManager::Instance()->ShowRewarded([this] { outcomes.push_back("refused"); });
    outcomes.clear();
    ads->CompleteRewarded();
    ads->CompleteRewarded();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"second"}));
}

TEST_F(AdsManagerTest, InterstitialsWaitThirtySecondsOfRealTime) {
    StartAnswered();
    engine::CapturingLogSink log;
    AdsManager* manager = AdsManager::Instance();

    // From start-up: the game's time scale does not hold the clock back.
    engine.GetTime().SetTimeScale(0.0f);
    // This is 299 frames of 0.1 s, just under the limit. The two frames that follow bring it to
    // 30.1 s.
    StepSeconds(29.9f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, InterstitialNotReady), 1);
    StepSeconds(0.2f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 1);
    engine.GetTime().SetTimeScale(1.0f);

    // Two interstitials are not spaced against each other.
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 2);

    // From the close of a rewarded video: 10 s later the banner comes back but no interstitial.
    ShowRewarded();
    // The video stays open for 5 s, which shows that the wait counts from its close and not from
    // its start.
    StepSeconds(5.0f);
    ads->CompleteRewarded();
    ads->CloseRewarded();
    StepSeconds(10.0f);
    // The banner is switched off by hand so that its return is visible. The refused interstitial
    // must still ask for it, exactly once.
    ads->bannerActive = false;
    const int bannerRequests = ads->bannerRequests;
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, InterstitialNotReady), 2);
    EXPECT_TRUE(ads->bannerActive);
    EXPECT_EQ(ads->bannerRequests, bannerRequests + 1);
    // With the 10 s already passed, this makes 30.2 s since the close.
    StepSeconds(20.2f);
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 3);

    // Past the spacing but nothing ready: the same error.
    ads->interstitialReady = false;
    manager->ShowInterstitial();
    EXPECT_EQ(ads->interstitialsShown, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, InterstitialNotReady), 3);
}

TEST_F(AdsManagerTest, OneManagerLivesAcrossSceneLoads) {
    StartAnswered();
    AdsManager* first = AdsManager::Instance();
    for (int load = 0; load < 2; ++load) {
        // The new copy has to give way to the manager that is already running. If it took over,
        // the service would be initialized again and the consent state lost.
        LoadLevel();  // the reloaded scene brings its own copy
        EXPECT_EQ(AdsManager::Instance(), first);
        EXPECT_EQ(GetScene().FindObjectsOfType<AdsManager>().size(), 1u);
    }
    EXPECT_TRUE(first->IsInited());
    EXPECT_EQ(ads->initializeCount, 1);
    // The surviving manager must still carry a request through to its callback after the reloads.
    ShowRewarded();
    ads->CompleteRewarded();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"rewarded"}));
}

using NoAdServiceTest = test_support::EngineFixture;

TEST_F(NoAdServiceTest, EveryRequestIsDropped) {
    engine::CapturingLogSink log;
    LoadScene("Level",
              [](engine::Scene& scene) { scene.CreateGameObject("AdsManager")->AddComponent<AdsManager>(); });
    Step();
    int callbacks = 0;
    // Neither callback runs here, unlike a request to a service that is present but not ready,
    // which runs the failure callback.
    AdsManager::Instance()->ShowRewarded([&] { ++callbacks; }, [&] { ++callbacks; });
    AdsManager::Instance()->ShowInterstitial();
    AdsManager::Instance()->Init();
    EXPECT_FALSE(AdsManager::Instance()->IsInited());
    EXPECT_EQ(callbacks, 0);
    // The manager's start and the three calls share a single warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no ad service"), 1);
}

}  // namespace
