/*
 * The engine owns the fakes, while the fixture keeps raw pointers to them, so a test can steer a
 * fake and read what it recorded for as long as the engine lives.
 */
#pragma once
// An engine with the ad, analytics, app-services and attribution fakes installed, and a fresh profile.

#include <memory>

#include "engine/platform/sdk/FakeAds.h"
#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/platform/sdk/FakeAppServices.h"
#include "engine/platform/sdk/FakeAttribution.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "game/profile/User.h"
#include "tests/support/EngineFixture.h"

namespace game_services_test {

class SdkFixture : public test_support::EngineFixture {
protected:
    SdkFixture() {
        // The store is set before Init, so Init works on this test's own store; gtest builds a new
        // fixture for each test.
        game::User::SetStore(&store);
        game::User::Init();
        ads = Install<engine::IAds>(std::make_unique<engine::FakeAds>());
        analytics = Install<engine::IAnalytics>(std::make_unique<engine::FakeAnalytics>());
        appServices = Install<engine::IAppServices>(std::make_unique<engine::FakeAppServices>());
        attribution = Install<engine::IAttribution>(std::make_unique<engine::FakeAttribution>());
    }
    ~SdkFixture() override {
        game::User::Init();
        // User's store pointer is static and would otherwise dangle once this member is destroyed.
        game::User::SetStore(nullptr);
    }

    template <class Interface, class Fake>
    Fake* Install(std::unique_ptr<Fake> fake) {
        // Taken before the move, which leaves the unique_ptr empty.
        Fake* raw = fake.get();
        engine.AddService<Interface>(std::move(fake));
        return raw;
    }

    engine::MemoryPreferenceStore store;
    engine::FakeAds* ads = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
    engine::FakeAppServices* appServices = nullptr;
    engine::FakeAttribution* attribution = nullptr;
};

}  // namespace game_services_test
