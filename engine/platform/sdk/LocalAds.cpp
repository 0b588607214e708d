/*
 * Plays the ad service locally: the presenter shows dialogs and house ads, and their results are
 * queued by Post and delivered by Tick in a later update. RequestConsent settles the consent
 * status, InitializeManager opens the way for ads, and `_showing` keeps a second ad from starting
 * while one is up. With storeConsent on, the answer is read at construction and written after each
 * dialog; with it off, the file is never touched.
 */
#include "engine/platform/sdk/LocalAds.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

LocalAds::LocalAds(Engine& engine, LocalAdsSettings settings, std::unique_ptr<IAdPresenter> presenter)
    : _engine(engine),
      _settings(std::move(settings)),
      _presenter(std::move(presenter)),
      _consentPath(_settings.saveFolder / ConsentFileName) {
    // Registers for the update phase, where Tick drains the queue; the destructor unregisters so
    // the engine keeps no dangling pointer.
    _engine.AddSystem(FramePhase::Update, this);
    if (_settings.storeConsent) {
        _consent = ReadConsent();
    }
}

LocalAds::~LocalAds() {
    _engine.RemoveSystem(this);
}

void LocalAds::RequestConsent(std::function<void()> done) {
    // A known answer, stored or given this run, skips the dialog, yet `done` still goes through
    // the queue and never runs inside this call.
    if (_consent != ConsentStatus::Undefined) {
        Post(std::move(done));
        return;
    }
    if (_asking) {
        Log::Warning("Ads: the consent dialog is already open");
        return;
    }
    // Set before the presenter is called, because HeadlessAdPresenter answers inside the call; set
    // afterwards, the flag would stay true and block later requests.
    _asking = true;
    _presenter->ShowConsentDialog([this, done = std::move(done)](bool accepted) mutable {
        _asking = false;
        _consent = accepted ? ConsentStatus::Accepted : ConsentStatus::Denied;
        if (_settings.storeConsent) {
            StoreConsent(_consent);
        }
        // Posted after the status is updated, so `done` reads the new answer from
        // GetConsentStatus.
        Post(std::move(done));
    });
}

void LocalAds::InitializeManager(int managerIndex) {
    _initialized = true;
    Log::Info("Ads: house ads, manager " + std::to_string(managerIndex) + ", fill " +
              (_settings.fill == AdFill::Ready ? "ready" : "unavailable"));
}

void LocalAds::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Log::Warning("Ads: no interstitial to show");
        return;
    }
    // Must precede ShowHouseAd, which may run `closed` before returning and clear the flag.
    _showing = true;
    _presenter->ShowHouseAd(HouseAdKind::Interstitial, _settings.interstitialSeconds,
                            [this](bool) { _showing = false; });
}

void LocalAds::ShowRewardedVideo() {
    if (!IsRewardedVideoReady()) {
        // The failure is posted too, so the caller gets its outcome in a later update, as with a
        // video that played. No closed event follows, since nothing opened.
        Post([this] {
            if (_events.failedToShow) {
                _events.failedToShow("no rewarded video to show");
            }
        });
        return;
    }
    _showing = true;
    _presenter->ShowHouseAd(HouseAdKind::RewardedVideo, _settings.rewardedSeconds, [this](bool watchedToEnd) {
        // Cleared before the outcome is posted, so a handler can already find the next video
        // ready.
        _showing = false;
        Post([this, watchedToEnd] {
            // A video closed before its end earns nothing: the game hears of it as a failed video.
            if (watchedToEnd) {
                if (_events.completed) {
                    _events.completed();
                }
            } else if (_events.failedToShow) {
                _events.failedToShow("the video was closed before its end");
            }
            // Comes after the outcome in the same update, whether the video was completed or cut
            // short.
            if (_events.closed) {
                _events.closed();
            }
        });
    });
}

void LocalAds::SetBannerActive(BannerSize size, bool active) {
    (void)size;
    // Before InitializeManager a request to show hides the banner instead, and it is not
    // remembered for later.
    _presenter->SetBannerVisible(_initialized && active);
}

void LocalAds::Post(std::function<void()> event) {
    if (event) {
        _posted.push_back(std::move(event));
    }
}

void LocalAds::Tick(FramePhase phase, Engine& engine) {
    (void)phase;
    (void)engine;
    // A handler may post again (a new video from a callback): that one waits for the next frame.
    std::vector<std::function<void()>> events = std::exchange(_posted, {});
    // Iterating over the local copy keeps the loop valid when a handler appends to `_posted`.
    for (auto& event : events) {
        event();
    }
}

ConsentStatus LocalAds::ReadConsent() const {
    std::error_code error;
    // No file is the normal first run, so it returns without a warning.
    if (!std::filesystem::exists(_consentPath, error)) {
        return ConsentStatus::Undefined;
    }
    std::ifstream in(_consentPath, std::ios::binary);
    // The false argument turns off exceptions: broken JSON yields a discarded value, which is not
    // an object and falls through to the warning.
    const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
    if (stored.is_object()) {
        const auto it = stored.find("consent");
        if (it != stored.end() && it->is_string()) {
            if (*it == "accepted") {
                return ConsentStatus::Accepted;
            }
            if (*it == "denied") {
                return ConsentStatus::Denied;
            }
        }
    }
    Log::Warning("Ads: " + _consentPath.string() + " holds no consent answer; asking again");
    return ConsentStatus::Undefined;
}

void LocalAds::StoreConsent(ConsentStatus status) const {
    std::error_code error;
    std::filesystem::create_directories(_settings.saveFolder, error);
    // Written aside and renamed, so a crash never leaves half an answer behind.
    const std::filesystem::path temporary = _consentPath.string() + ".tmp";
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"consent", std::string(ToString(status))}}.dump() << '\n';
        if (!out.flush()) {
            Log::Warning("Ads: cannot write " + temporary.string() +
                         "; the consent is kept for this run only");
            return;
        }
    }
    std::filesystem::rename(temporary, _consentPath, error);
    if (error) {
        Log::Warning("Ads: cannot store the consent answer in " + _consentPath.string() + ": " +
                     error.message());
    }
}

}  // namespace engine
