/*
 * Fills in the ad settings, then hands the engine one local object for each of four service
 * interfaces, with a headless presenter used when the caller gives none.
 */
#include "engine/platform/sdk/LocalSdks.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/sdk/HeadlessAdPresenter.h"
#include "engine/platform/sdk/LocalAnalytics.h"
#include "engine/platform/sdk/LocalAppServices.h"
#include "engine/platform/sdk/LocalAttribution.h"

namespace engine {

void InstallLocalSdks(Engine& engine, LocalSdkSettings settings) {
    LocalAdsSettings ads;
    ads.saveFolder = settings.saveFolder;
    ads.fill = settings.adFill;
    // Read before the move below, which leaves adPresenter null: asked afterwards, this would turn
    // consent storage off even for a run that has a presenter.
    ads.storeConsent = settings.adPresenter != nullptr;
    std::unique_ptr<IAdPresenter> presenter = std::move(settings.adPresenter);
    if (presenter == nullptr) {
        presenter = std::make_unique<HeadlessAdPresenter>();
    }
    engine.AddService<IAds>(std::make_unique<LocalAds>(engine, std::move(ads), std::move(presenter)));
    engine.AddService<IAnalytics>(std::make_unique<LocalAnalytics>(settings.saveFolder));
    engine.AddService<IAppServices>(std::make_unique<LocalAppServices>(
        settings.singleThread ? LocalAppServices::Threading::InOrder : LocalAppServices::Threading::Worker));
    engine.AddService<IAttribution>(std::make_unique<LocalAttribution>());
}

}  // namespace engine
