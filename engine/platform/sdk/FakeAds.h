/*
 * Implements IAds by recording calls and replaying outcomes on demand. Setters and show calls land
 * in public fields, while consent and readiness are answered from fields the test sets beforehand.
 * The consent callback and the rewarded-video handlers are held until the test fires them, and
 * they then run synchronously on the calling thread. InitializeManager must come first, since
 * neither ad kind reports ready without a manager index.
 */
#pragma once
// Ads for tests: the test answers the consent, says what is ready and plays the video's outcome.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/sdk/IAds.h"

namespace engine {

class FakeAds final : public IAds {
public:
    // Script.
    ConsentStatus consentStatus = ConsentStatus::Accepted;
    bool answerConsentAtOnce = false;  // otherwise the test calls AnswerConsent
    bool interstitialReady = true;
    bool rewardedReady = true;

    // Inspect.
    bool eventsOnMainThread = false;
    bool consentRequested = false;
    CcpaStatus ccpaStatus = CcpaStatus::Undefined;
    // Empty means never initialized, which an index of 0 could not express.
    std::optional<int> managerIndex;  // set by InitializeManager
    int initializeCount = 0;
    int interstitialsShown = 0;
    int rewardedShown = 0;
    bool bannerActive = false;
    std::optional<BannerSize> bannerSize;
    int bannerRequests = 0;
    std::optional<bool> adsOnAppReturn;

    void SetEventsOnMainThread(bool onMainThread) override { eventsOnMainThread = onMainThread; }
    void RequestConsent(std::function<void()> done) override {
        consentRequested = true;
        // Stored before the check below because AnswerConsent takes the callback from this member.
        // A second request replaces one still waiting.
        _consentDone = std::move(done);
        if (answerConsentAtOnce) {
            AnswerConsent();
        }
    }
    ConsentStatus GetConsentStatus() const override { return consentStatus; }
    void SetCcpaStatus(CcpaStatus status) override { ccpaStatus = status; }
    void InitializeManager(int index) override {
        managerIndex = index;
        ++initializeCount;
    }
    void SetRewardedVideoEvents(RewardedVideoEvents events) override { _events = std::move(events); }
    bool IsInterstitialReady() const override { return managerIndex.has_value() && interstitialReady; }
    // Counts the call even when nothing is ready, so a test can notice a show that skipped the
    // readiness check.
    void ShowInterstitial() override { ++interstitialsShown; }
    bool IsRewardedVideoReady() const override { return managerIndex.has_value() && rewardedReady; }
    void ShowRewardedVideo() override { ++rewardedShown; }
    void SetBannerActive(BannerSize size, bool active) override {
        bannerSize = size;
        bannerActive = active;
        ++bannerRequests;
    }
    void SetAdsOnAppReturn(bool enabled) override { adsOnAppReturn = enabled; }

    // The player answers the consent dialog (with consentStatus).
    void AnswerConsent() {
        // The member is emptied before the call, so `done` may request consent again and a
        // repeated answer does nothing.
        if (auto done = std::exchange(_consentDone, nullptr)) {
            done();
        }
    }
    // The video's outcome, as the service reports it.
    void CompleteRewarded() {
        if (_events.completed) {
            _events.completed();
        }
    }
    void FailRewarded(const std::string& error) {
        if (_events.failedToShow) {
            _events.failedToShow(error);
        }
    }
    // Completing or failing does not imply closing; the test fires each event itself, in the order
    // it wants.
    void CloseRewarded() {
        if (_events.closed) {
            _events.closed();
        }
    }

private:
    std::function<void()> _consentDone;
    RewardedVideoEvents _events;
};

}  // namespace engine
