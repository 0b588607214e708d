/*
 * Turns game moments into analytics events and passes them to whichever service the engine has
 * installed. The named methods build an event, directly or through Design or Ad, and all of them
 * end in Send, which looks the service up anew each time. Without a service the events are dropped
 * and the game goes on. Level numbers and the loose counter are read from User at the moment of
 * the call.
 */
#include "game/services/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "game/profile/User.h"

namespace game {

namespace {

bool missingReported = false;
// Clears the flag when the statics are reset, so the warning can appear again afterwards.
engine::StaticReset resetMissing([] { missingReported = false; });

// The words become part of the event id, as in "SoundToggle True", so changing their spelling
// would start a new id.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The counter is read when the event is made: at 3 the name is "Level 3". A caller that advances
// the counter first would label the event with the next level.
std::string Analytics::LevelName() {
    return "Level " + std::to_string(User::LvlCounter());
}

engine::IAnalytics* Analytics::Service() {
    engine::Engine* engine = engine::Engine::Current();
    engine::IAnalytics* analytics = engine != nullptr ? engine->GetService<engine::IAnalytics>() : nullptr;
    // The warning is logged once, however many events are dropped. A missing engine counts the
    // same as a missing service.
    if (analytics == nullptr && !missingReported) {
        missingReported = true;
        engine::Log::Warning("Analytics: no analytics service is installed; events are dropped");
    }
    return analytics;
}

// Looks the service up only for the warning, so its absence can show in the log before any event
// is sent.
void Analytics::CheckService() {
    Service();
}

void Analytics::Send(const engine::AnalyticsEvent& event) {
    if (engine::IAnalytics* analytics = Service()) {
        analytics->Send(event);
    }
}

void Analytics::ProgressionStart() {
    Send(engine::AnalyticsEvent::Progression(engine::ProgressionStatus::Start, LevelName()));
}

void Analytics::ProgressionComplete() {
    Send(engine::AnalyticsEvent::Progression(engine::ProgressionStatus::Complete, LevelName(),
                                             User::AnalyticsLooseCounter()));
    // The reset must follow the send, as the event carries the count: with 2 stored, Complete
    // reports 2 and the next level starts from 0. It happens even if no service took the event.
    User::SetAnalyticsLooseCounter(0);
}

// Sends the count as it stands and leaves it unchanged; only ProgressionComplete clears it here.
void Analytics::ProgressionFail() {
    Send(engine::AnalyticsEvent::Progression(engine::ProgressionStatus::Fail, LevelName(),
                                             User::AnalyticsLooseCounter()));
}

void Analytics::Design(const std::string& id) {
    Send(engine::AnalyticsEvent::Design(id));
}

void Analytics::BayraktarActivated() {
    Design("BayraktarActivated LVL " + std::to_string(User::LvlCounter()));
}

void Analytics::BayraktarUpgraded() {
    Design("BayraktarUpgraded LVL " + std::to_string(User::LvlCounter()));
}

void Analytics::CollectionShown() {
    // Numbered from GetLevel plus one and not from LvlCounter: a GetLevel of 4 gives
    // "CollectionShown LVL 5".
    Design("CollectionShown LVL " + std::to_string(User::GetLevel() + 1));
}

void Analytics::SoundToggle(bool on) {
    Design(std::string("SoundToggle ") + TrueFalse(on));
}

void Analytics::VibrationToggle(bool on) {
    Design(std::string("VibrationToggle ") + TrueFalse(on));
}

// Reported as one unit gained; the event carries no price.
void Analytics::MeleeUnitBought() {
    Send(engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source, "MeleeUnit", 1.0f, "Unit",
                                          "MeleeUnit"));
}

void Analytics::RangeUnitBought() {
    Send(engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source, "RangeUnit", 1.0f, "Unit",
                                          "RangeUnit"));
}

// Adds the ad SDK's name to every ad event, so the methods below choose only the action, the type
// and the placement.
void Analytics::Ad(engine::AdAction action, engine::AdType type, const char* placement) {
    Send(engine::AnalyticsEvent::Ad(action, type, AdSdkName, placement));
}

void Analytics::MeleeUnitVideoShown() {
    Ad(engine::AdAction::Show, engine::AdType::RewardedVideo, MeleeUnitPlacement);
}
void Analytics::MeleeUnitVideoFailed() {
    Ad(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, MeleeUnitPlacement);
}
void Analytics::RangeUnitVideoShown() {
    Ad(engine::AdAction::Show, engine::AdType::RewardedVideo, RangeUnitPlacement);
}
void Analytics::RangeUnitVideoFailed() {
    Ad(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, RangeUnitPlacement);
}
void Analytics::FinishScreenWheelVideoShown() {
    Ad(engine::AdAction::Show, engine::AdType::RewardedVideo, FinishScreenWheelPlacement);
}
void Analytics::FinishScreenWheelVideoFailed() {
    Ad(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, FinishScreenWheelPlacement);
}
// The one interstitial among these events; the others report rewarded videos.
void Analytics::LevelEndInterstitialShown() {
    Ad(engine::AdAction::Show, engine::AdType::Interstitial, LevelEndPlacement);
}
void Analytics::BayraktarUpgradedVideoShown() {
    Ad(engine::AdAction::Show, engine::AdType::RewardedVideo, BayraktarUpgradedPlacement);
}
void Analytics::BayraktarUpgradedVideoFailed() {
    Ad(engine::AdAction::FailedShow, engine::AdType::RewardedVideo, BayraktarUpgradedPlacement);
}

}  // namespace game
