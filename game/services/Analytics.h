#pragma once
// Every analytics event the game sends, one function each, named after the moment it is sent.

#include <string>

#include "engine/platform/sdk/IAnalytics.h"

namespace game {

// Sends through the engine's analytics service; without one the events are dropped.
class Analytics {
public:
    // The ad service's short name carried by every ad event.
    static constexpr const char* AdSdkName = "LocalAds";

    // Ad placements.
    static constexpr const char* MeleeUnitPlacement = "MeleeUnit";
    static constexpr const char* RangeUnitPlacement = "RangeUnit";
    static constexpr const char* FinishScreenWheelPlacement = "FinishScreenWheel";
    static constexpr const char* LevelEndPlacement = "LevelEnd";
    static constexpr const char* BayraktarUpgradedPlacement = "BayraktarUpgraded";

    Analytics() = delete;

    // Says once, in the log, when there is no analytics service and every event is dropped; the first
    // event sent says it otherwise. Called where a log line costs nothing (a level's set-up).
    static void CheckService();

    // "Level {LvlCounter}".
    static std::string LevelName();

    // Progression. Start: the last step of every battle start. Complete / Fail: when the player leaves
    // the result window, before the result callback raises LvlCounter; the score is
    // AnalyticsLooseCounter, which Complete then sets to 0.
    static void ProgressionStart();
    static void ProgressionComplete();
    static void ProgressionFail();

    // Design.
    static void BayraktarActivated();      // the drone is activated in battle
    static void BayraktarUpgraded();       // the upgrade is granted after its video
    static void CollectionShown();         // the collection window is shown ("Level" + 1)
    static void SoundToggle(bool on);      // the sound toggle is switched
    static void VibrationToggle(bool on);  // the haptics toggle is switched

    // Resource: a unit bought with coins (not one earned through a video).
    static void MeleeUnitBought();
    static void RangeUnitBought();

    // Ad events.
    static void MeleeUnitVideoShown();   // the free melee unit's video was completed
    static void MeleeUnitVideoFailed();  // that video failed or was not ready
    static void RangeUnitVideoShown();
    static void RangeUnitVideoFailed();
    static void FinishScreenWheelVideoShown();  // the multiplier wheel's video was completed
    static void FinishScreenWheelVideoFailed();
    static void LevelEndInterstitialShown();  // the wheel was declined; sent after the interstitial request
    static void BayraktarUpgradedVideoShown();
    static void BayraktarUpgradedVideoFailed();

private:
    // The engine's service; none (said once) when there is none.
    static engine::IAnalytics* Service();
    static void Send(const engine::AnalyticsEvent& event);
    static void Design(const std::string& id);
    static void Ad(engine::AdAction action, engine::AdType type, const char* placement);
};

}  // namespace game
