#pragma once
// The real scene "Main" on the headless platform with the small content, the ad manager on fake ads and
// fake analytics; helpers to reach the drone, set up a level and run real seconds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/sdk/FakeAds.h"
#include "engine/platform/sdk/FakeAnalytics.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/FreeUnitPopup.h"
#include "game/combat/BattleUnit.h"
#include "game/content/ContentLoader.h"
#include "game/drone/BayaktarUpgradeWindow.h"
#include "game/drone/BayractarTutor.h"
#include "game/drone/BayraktartController.h"
#include "game/flow/BattleManager.h"
#include "game/profile/User.h"
#include "game/scene/MainScene.h"
#include "game/scene/MainSceneLayout.h"
#include "game/services/AdsManager.h"
#include "tests/support/HeadlessFixture.h"

namespace drone_test {

class DroneFixture : public test_support::HeadlessFixture {
protected:
    static constexpr const char* SceneName = "DroneTest";
    static constexpr int LobbyTutorialDone = -1;

    void SetUp() override {
        content = game::LoadContent(std::string(MF_SOURCE_DIR) + "/tests/fixtures/content-small");
        ASSERT_TRUE(content.Ok()) << content.error;
        layout = game::LoadMainSceneLayout(std::string(MF_ASSETS_DIR) + "/scene/main.json");
        ASSERT_TRUE(layout.Ok()) << layout.error;
        game::User::SetStore(&store);
        auto fakeAds = std::make_unique<engine::FakeAds>();
        fakeAds->answerConsentAtOnce = true;
        ads = fakeAds.get();
        engine.AddService<engine::IAds>(std::move(fakeAds));
        auto fakeAnalytics = std::make_unique<engine::FakeAnalytics>();
        analytics = fakeAnalytics.get();
        engine.AddService<engine::IAnalytics>(std::move(fakeAnalytics));
        engine.GetSceneManager().RegisterScene(SceneName, [this](engine::Scene& scene) {
            game::MainScene::Build(scene, *content.content, *layout.layout);
            if (game::AdsManager::Instance() == nullptr) {
                scene.CreateGameObject("AdsManager")->AddComponent<game::AdsManager>();
            }
        });
    }

    void TearDown() override {
        HeadlessFixture::TearDown();
        game::User::SetStore(nullptr);
    }

    // Loads the level at that index with the drone's tutorial done or not; the lobby's introduction is
    // long over by the drone's levels.
    void LoadLevel(int index, bool tutorialDone = true) {
        game::User::SetLevel(index);
        game::User::SetTutorStage(LobbyTutorialDone);
        game::User::SetBayraktarShown(tutorialDone);
        engine.GetSceneManager().LoadScene(SceneName);
        RunFrames(2);
        // A level that offers a free unit waits for its claim, as a player gives it.
        if (auto* offer = engine.GetScene().FindObjectOfType<game::FreeUnitPopup>(true);
            offer != nullptr && offer->IsShowing()) {
            offer->Claim();
            RunFrames(30);
        }
    }

    // Clears the field and puts these enemies on the enemy grid's first free cells, then starts the battle.
    void StartBattleAgainst(std::initializer_list<const char*> enemies) {
        Battle().RemoveAllUnits();
        RunFrames(1);
        for (const char* name : enemies) {
            Battle().CreateEnemyByName(name);
        }
        Battle().StartBattle();
        RunFrames(1);
    }

    template <class T>
    T& Find() {
        T* found = engine.GetScene().FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    game::BattleManager& Battle() { return Find<game::BattleManager>(); }
    game::BayraktartController& Drone() { return Find<game::BayraktartController>(); }
    game::BayractarTutor& Tutor() { return Find<game::BayractarTutor>(); }
    game::BayaktarUpgradeWindow& Upgrade() { return Find<game::BayaktarUpgradeWindow>(); }
    engine::GameObject* Object(const char* name) { return engine.GetScene().Find(name); }
    // Shown or hidden.
    template <class T>
    T* Named(const char* name) {
        for (T* found : engine.GetScene().FindObjectsOfType<T>(true)) {
            if (found->GetGameObject().Name() == name) {
                return found;
            }
        }
        ADD_FAILURE() << name;
        return nullptr;
    }
    std::string DroneLabel() { return Named<engine::Label>("BayraktarValue")->Text(); }
    float BarFill() { return Named<engine::Image>("BayraktarBar")->FillAmount(); }
    game::BattleUnit& Enemy(size_t index) { return *Battle().GetEnemies().at(index).Get(); }
    const game::GameConfig& Config() { return content.content->Config(); }
    float TimeScale() { return engine.GetTime().TimeScale(); }

    // Taps the centre of the named control, as a bot does.
    int Count(const engine::AnalyticsEvent& expected) {
        int count = 0;
        for (const auto& event : analytics->events) {
            count += event.kind == expected.kind && event.id == expected.id &&
                     event.placement == expected.placement && event.action == expected.action;
        }
        return count;
    }

    game::ContentLoadResult content;
    game::MainSceneLayoutResult layout;
    engine::MemoryPreferenceStore store;
    engine::FakeAds* ads = nullptr;
    engine::FakeAnalytics* analytics = nullptr;
};

}  // namespace drone_test
