#pragma once
// The analytics service: progression, design, resource and ad events.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, FailedShow };
enum class AdType { RewardedVideo, Interstitial };
enum class AnalyticsKind { Progression, Design, Resource, Ad };

// The texts the events are stored with: "start", "source", "failed_show", "rewarded_video", ...
std::string_view ToString(ProgressionStatus status);
std::string_view ToString(ResourceFlow flow);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);
std::string_view ToString(AnalyticsKind kind);

// One event as the game sends it; only the fields of its kind mean anything.
struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::Design;
    // Progression.
    ProgressionStatus status = ProgressionStatus::Start;
    std::string name;
    std::optional<int> score;
    // Design.
    std::string id;
    // Resource.
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    float amount = 0.0f;
    std::string itemType;
    std::string itemId;
    // Ad.
    AdAction action = AdAction::Show;
    AdType adType = AdType::RewardedVideo;
    std::string sdk;
    std::string placement;

    static AnalyticsEvent Progression(ProgressionStatus status, std::string name,
                                      std::optional<int> score = std::nullopt);
    static AnalyticsEvent Design(std::string id);
    static AnalyticsEvent Resource(ResourceFlow flow, std::string currency, float amount,
                                   std::string itemType, std::string itemId);
    static AnalyticsEvent Ad(AdAction action, AdType adType, std::string sdk, std::string placement);
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Brings the service up with its own settings.
    virtual void Initialize() = 0;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
