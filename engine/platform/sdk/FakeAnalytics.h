#pragma once
// Analytics for tests: keeps every event sent.

#include <vector>

#include "engine/platform/sdk/IAnalytics.h"

namespace engine {

class FakeAnalytics final : public IAnalytics {
public:
    void Initialize() override { ++initializeCount; }
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }

    int initializeCount = 0;
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine
