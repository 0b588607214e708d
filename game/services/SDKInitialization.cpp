/*
 * Starts the platform services from the bootstrap scene and then loads the main scene. The
 * app-services check may finish later on another thread, so it leaves its result in a
 * mutex-guarded slot that App reads. Attribution is connected from the pause event, on each resume
 * while the component is enabled.
 */
#include "game/services/SDKInitialization.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdk/IAnalytics.h"
#include "engine/platform/sdk/IAttribution.h"

#ifndef MF_ATTRIBUTION_KEY
// Lets the file compile when the build does not define the key.
#define MF_ATTRIBUTION_KEY ""
#endif

namespace game {

const std::string_view SDKInitialization::AttributionKey = MF_ATTRIBUTION_KEY;

void SDKInitialization::OnEnable() {
    _pauseSubscription =
        GetEngine().ApplicationPaused().Subscribe(this, &SDKInitialization::OnApplicationPause);
}

void SDKInitialization::OnDisable() {
    _pauseSubscription.Reset();
}

void SDKInitialization::OnStart() {
    if (auto* analytics = GetEngine().GetService<engine::IAnalytics>()) {
        analytics->Initialize();
    } else {
        engine::Log::Warning("SDKInitialization: no analytics service is installed");
    }
    // A missing service only logs a warning, here as above, so the main scene loads either way.
    StartAppServices();
    // The check goes on in the background; the game does not wait for it.
    GetEngine().GetSceneManager().LoadScene(MainScene);
}

void SDKInitialization::StartAppServices() {
    engine::IAppServices* services = GetEngine().GetService<engine::IAppServices>();
    if (services == nullptr) {
        engine::Log::Warning("SDKInitialization: no app services are installed");
        return;
    }
    // Runs on whatever thread the service likes: it only keeps the app or writes the log line.
    services->CheckAndFixDependenciesAsync([slot = _app, services](int status) {
        // The lambda holds its own reference to the slot and does not capture the component, so a
        // late result still has a valid place to go.
        if (status == engine::IAppServices::Available) {
            // Fetched before locking, so the mutex is held only while the pointer is stored.
            auto app = services->DefaultApp();
            std::lock_guard lock(slot->mutex);
            slot->app = std::move(app);
        } else {
            engine::Log::Error("Could not resolve all app services dependencies: " + std::to_string(status));
        }
    });
}

std::shared_ptr<const engine::AppServicesApp> SDKInitialization::App() const {
    // The caller gets its own shared pointer, which stays valid after the lock is released; it is
    // null until the check has succeeded.
    std::lock_guard lock(_app->mutex);
    return _app->app;
}

void SDKInitialization::OnApplicationPause(bool pauseStatus) {
    // False means the application has resumed; going into pause does nothing.
    if (!pauseStatus) {
        ConnectAttribution();
    }
}

void SDKInitialization::ConnectAttribution() {
    if (auto* attribution = GetEngine().GetService<engine::IAttribution>()) {
        attribution->Connect(AttributionKey);
    }
}

}  // namespace game
