/*
 * Turns the analytics enums into stored texts and builds one event per kind. Each factory starts
 * from a default AnalyticsEvent, sets the kind and fills that kind's fields, leaving the others at
 * their defaults. LocalAnalytics::FormatLine later picks the fields to write by that kind, so kind
 * and fields must agree.
 */
#include "engine/platform/sdk/IAnalytics.h"

#include <utility>

namespace engine {

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum; the fallback matches the default status of an
    // event.
    return "start";
}

std::string_view ToString(ResourceFlow flow) {
    // Whatever is not Sink reads as "source", so a new enumerator would need its own case here.
    return flow == ResourceFlow::Sink ? "sink" : "source";
}

std::string_view ToString(AdAction action) {
    return action == AdAction::FailedShow ? "failed_show" : "show";
}

std::string_view ToString(AdType type) {
    return type == AdType::Interstitial ? "interstitial" : "rewarded_video";
}

std::string_view ToString(AnalyticsKind kind) {
    switch (kind) {
        case AnalyticsKind::Progression:
            return "progression";
        case AnalyticsKind::Design:
            return "design";
        case AnalyticsKind::Resource:
            return "resource";
        case AnalyticsKind::Ad:
            return "ad";
    }
    return "design";
}

// An empty score leaves the "score" key out of the written line, while a score of 0 is written as
// 0.
AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string name,
                                           std::optional<int> score) {
    AnalyticsEvent event;
    event.kind = AnalyticsKind::Progression;
    event.status = status;
    event.name = std::move(name);
    event.score = score;
    return event;
}

AnalyticsEvent AnalyticsEvent::Design(std::string id) {
    AnalyticsEvent event;
    event.kind = AnalyticsKind::Design;
    event.id = std::move(id);
    return event;
}

// The amount is kept as given and the direction lives in `flow`: spending 50 is Sink with 50, not
// -50.
AnalyticsEvent AnalyticsEvent::Resource(ResourceFlow flow, std::string currency, float amount,
                                        std::string itemType, std::string itemId) {
    AnalyticsEvent event;
    event.kind = AnalyticsKind::Resource;
    event.flow = flow;
    event.currency = std::move(currency);
    event.amount = amount;
    event.itemType = std::move(itemType);
    event.itemId = std::move(itemId);
    return event;
}

AnalyticsEvent AnalyticsEvent::Ad(AdAction action, AdType adType, std::string sdk, std::string placement) {
    AnalyticsEvent event;
    event.kind = AnalyticsKind::Ad;
    event.action = action;
    event.adType = adType;
    event.sdk = std::move(sdk);
    event.placement = std::move(placement);
    return event;
}

}  // namespace engine
