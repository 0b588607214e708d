#pragma once
// The bootstrap scene's start-up: analytics, the app-services check, attribution on resume, then "Main".

#include <memory>
#include <mutex>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/platform/sdk/IAppServices.h"

namespace game {

class SDKInitialization : public engine::Component {
public:
    // The attribution service's API key, a setting of the build (MF_ATTRIBUTION_KEY); never logged.
    static const std::string_view AttributionKey;
    // The scene loaded right after start-up.
    static constexpr const char* MainScene = "Main";

    void ConnectAttribution();
    // The app-services default app, once its dependency check found everything in place; none before.
    std::shared_ptr<const engine::AppServicesApp> App() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    // Shared with the dependency check's continuation, which may finish on another thread after this
    // component (and its scene) are gone.
    struct AppSlot {
        mutable std::mutex mutex;
        std::shared_ptr<const engine::AppServicesApp> app;
    };

    void StartAppServices();
    void OnApplicationPause(bool pauseStatus);

    std::shared_ptr<AppSlot> _app = std::make_shared<AppSlot>();
    engine::Subscription _pauseSubscription;
};

}  // namespace game
