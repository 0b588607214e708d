#pragma once
// Installs the local ads, analytics, app services and attribution on an engine as its services.

#include <filesystem>
#include <memory>

#include "engine/platform/sdk/IAdPresenter.h"
#include "engine/platform/sdk/LocalAds.h"

namespace engine {

class Engine;

struct LocalSdkSettings {
    std::filesystem::path saveFolder;
    AdFill adFill = AdFill::Ready;
    // Where house ads and the consent dialog appear; none for a run without a screen (consent answered at
    // once, not stored, every video watched at once).
    std::unique_ptr<IAdPresenter> adPresenter;
    // Where there is one thread (the browser), the app services' dependency check finishes in order.
    bool singleThread = false;
};

// Afterwards engine.GetService<IAds>(), <IAnalytics>, <IAppServices> and <IAttribution> give them.
void InstallLocalSdks(Engine& engine, LocalSdkSettings settings);

}  // namespace engine
